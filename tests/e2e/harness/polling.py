"""Waiting on conditions by polling, so tests never depend on fixed sleeps."""

import time


class HarnessTimeout(AssertionError):
    """A condition a test waited for did not come true in time.

    It derives from AssertionError so unittest reports it as a test failure, not a harness crash.
    """


def wait_until(condition, timeout, what, on_timeout=None, interval=0.05):
    """Poll condition() until it returns something truthy and return that value.

    what names the awaited state for the failure message; on_timeout(message) runs before raising
    and may return a note (for example the path of a screenshot) that is appended to the message.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
            last_error = None
        except AssertionError:  # a condition that can never come true any more says so at once
            raise
        except Exception as error:  # a window vanishing mid-query is an ordinary "not yet"
            last_error = error
        if time.monotonic() >= deadline:
            break
        time.sleep(interval)
    message = f"timed out after {timeout:g} s waiting for {what}"
    if last_error is not None:
        message += f" (last error: {last_error!r})"
    if on_timeout is not None:
        note = on_timeout(message)
        if note:
            message += f"; {note}"
    raise HarnessTimeout(message)
