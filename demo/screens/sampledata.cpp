#include "sampledata.h"

namespace sample {

const QList<Employee> &staff()
{
    static const QList<Employee> people{
        {"00101", "Adams", "Karen", "Assembly", "EARLY"},
        {"00102", "Baker", "Thomas", "Assembly", "EARLY"},
        {"00103", "Chandler", "Priya", "Packing", "LATE"},
        {"00104", "Dawson", "Michael", "Dispatch", "EARLY"},
        {"00105", "Ellison", "Sarah", "Office", "OFFICE"},
        {"00106", "Fletcher", "Gary", "Maintenance", "DAYS"},
        {"00107", "Gordon", "Aisha", "Packing", "LATE"},
        {"00108", "Harper", "Neil", "Assembly", "LATE"},
        {"00109", "Ingram", "Louise", "Office", "OFFICE"},
        {"00110", "Jarvis", "Owen", "Dispatch", "LATE"},
        {"00111", "Kaur", "Simran", "Assembly", "EARLY"},
        {"00112", "Lambert", "Craig", "Maintenance", "NIGHT"},
        {"00113", "Morrison", "Jill", "Packing", "EARLY"},
        {"00114", "Novak", "Pavel", "Assembly", "NIGHT"},
        {"00115", "O'Brien", "Sean", "Dispatch", "EARLY"},
        {"00116", "Patel", "Ravi", "Packing", "LATE"},
        {"00117", "Quinn", "Deborah", "Office", "OFFICE"},
        {"00118", "Robson", "Lee", "Assembly", "NIGHT"},
        {"00119", "Shaw", "Emma", "Packing", "EARLY"},
        {"00120", "Turner", "Wayne", "Dispatch", "LATE"},
        {"00121", "Underwood", "Claire", "Office", "OFFICE"},
        {"00122", "Varley", "Mark", "Maintenance", "DAYS"},
        {"00123", "Walsh", "Bethany", "Assembly", "EARLY"},
        {"00124", "Yates", "Graham", "Packing", "NIGHT"},
        {"00125", "Zielinski", "Anna", "Assembly", "LATE"},
        {"00126", "Bennett", "Joanne", "Packing", "EARLY"},
        {"00127", "Carter", "Darren", "Dispatch", "NIGHT"},
        {"00128", "Doyle", "Fiona", "Assembly", "LATE"},
        {"00129", "Evans", "Rhys", "Maintenance", "DAYS"},
        {"00130", "Foster", "Nadia", "Office", "OFFICE"},
        {"00131", "Greenwood", "Paul", "Assembly", "EARLY"},
        {"00132", "Hussain", "Imran", "Dispatch", "LATE"},
    };
    return people;
}

const QList<QStringList> &periodResults()
{
    static const QList<QStringList> results{
        {"39.00", "1.50", "0.00", "0.00", "15.00", ""},
        {"39.00", "0.00", "0.00", "0.00", "15.00", ""},
        {"37.25", "0.00", "0.00", "0.00", "0.00", "No break 20/03"},
        {"39.00", "3.25", "0.00", "0.00", "15.00", ""},
        {"37.50", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "4.00", "2.00", "0.00", "15.00", ""},
        {"31.20", "0.00", "0.00", "7.80", "15.00", ""},
        {"39.00", "0.75", "0.00", "0.00", "0.00", "Late 20/03"},
        {"37.50", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "2.50", "0.00", "0.00", "15.00", ""},
        {"39.00", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "5.50", "3.00", "0.00", "15.00", ""},
        {"23.40", "0.00", "0.00", "15.60", "15.00", ""},
        {"39.00", "6.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "0.00", "0.00", "0.00", "0.00", "Late 22/03"},
        {"39.00", "1.25", "0.00", "0.00", "15.00", ""},
        {"37.50", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "4.50", "0.00", "0.00", "15.00", ""},
        {"31.20", "0.00", "0.00", "7.80", "0.00", "Sick 21/03"},
        {"39.00", "2.00", "0.00", "0.00", "15.00", ""},
        {"37.50", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "3.00", "4.00", "0.00", "15.00", ""},
        {"39.00", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "5.25", "0.00", "0.00", "15.00", ""},
        {"39.00", "0.50", "0.00", "0.00", "15.00", ""},
        {"31.20", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "5.25", "2.00", "0.00", "15.00", ""},
        {"39.00", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "2.00", "0.00", "0.00", "15.00", ""},
        {"37.50", "0.00", "0.00", "0.00", "15.00", ""},
        {"39.00", "1.50", "0.00", "0.00", "0.00", "Late 22/03"},
        {"39.00", "0.00", "0.00", "0.00", "15.00", ""},
    };
    return results;
}

QString fullName(const Employee &e)
{
    return e.surname + QStringLiteral(", ") + e.forename;
}

QString badgeNumber(const Employee &e)
{
    return QStringLiteral("4") + e.clockNo;
}

} // namespace sample
