#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace lexenta::testing {

// Answers the next modal message box as soon as it opens and keeps what it said.
class MessageBoxCatcher {
public:
    MessageBoxCatcher()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                text = box->text();
                icon = box->icon();
                box->accept();
                timer_.stop();
            }
        });
        timer_.start();
    }

    std::optional<QString> text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    QTimer timer_;
};

}  // namespace lexenta::testing
