#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>

// Answers every message box as soon as it shows, as a user clicking OK
// would, and keeps what each one said.
class BoxWatcher : public QObject {
    Q_OBJECT
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    BoxWatcher();
    ~BoxWatcher() override;

    QList<Box> boxes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
