#pragma once

// The invented site that every screen shows: one company, its staff and its
// shifts, so that a name seen on one screen turns up again on the next.

#include <QList>
#include <QString>
#include <QStringList>

namespace sample {

inline const QString Company = QStringLiteral("Dunmere Data Limited");
inline const QString User = QStringLiteral("Joe");
inline const QString PeriodText = QStringLiteral("Period: 12   19/03/2001 - 25/03/2001");
inline const QString Today = QStringLiteral("22/03/2001");
inline const QString Now = QStringLiteral("10:42");

struct Employee
{
    QString clockNo;
    QString surname;
    QString forename;
    QString team;
    QString shift;
};

// The staff, in clock-number order.
const QList<Employee> &staff();

// Each employee's period 12 as calculated, in the order of staff(): basic,
// overtime at 1.5 and at 2.0, absence, bonus and the exception to look at.
const QList<QStringList> &periodResults();

// "Surname, Forename".
QString fullName(const Employee &e);

// The badge number printed as a barcode: six digits, from the clock number.
QString badgeNumber(const Employee &e);

} // namespace sample
