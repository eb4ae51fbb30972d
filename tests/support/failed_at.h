#pragma once

// For the checks in a loop: a failed QCOMPARE names the values that differ, not the item the
// loop was at. While one of these lives, the first check to fail is followed by the item.

#include <QString>
#include <QTest>

#include <utility>

class FailedAt
{
public:
    explicit FailedAt(QString item)
        : item(std::move(item)), failedBefore(QTest::currentTestFailed())
    {
    }
    ~FailedAt()
    {
        if (!failedBefore && QTest::currentTestFailed())
            qInfo("failed at %s", qPrintable(item));
    }
    FailedAt(const FailedAt &) = delete;
    FailedAt &operator=(const FailedAt &) = delete;

private:
    QString item;
    bool failedBefore;
};
