"""Building blocks of Lexenta's end-to-end tests; test files import them through lexenta_e2e."""
