/*
 * Ties the option numbers of the menu to the titles and layout routines of their screens, and
 * turns such a number into the name of the screen's picture. A row's build routine fills a
 * ScreenFrame, and the same row's option number passed to pictureFileName names the picture
 * belonging to it.
 */
#include "screens.h"

const std::vector<ScreenDef> &screenTable()
{
    using namespace screens;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers share one table. The numbers have gaps, for instance at 9 and 14, so a
    // row's index is not its option: index 7 holds option 10. Look a screen up by its option
    // field.
    static const std::vector<ScreenDef> table{
        {2, "Employees / Teams", "Add and change employee records and the teams they work in", employees},
        {3, "Clocking On & Off", "Live log of every badge swiped at the clocking terminals", clockingOnOff},
        {4, "Edit Clock Events", "Review and correct an employee's clockings for the period", editClockEvents},
        {5, "Calculate Attendance Time", "Turn the period's clockings into paid hours, overtime and bonuses", calculateTime},
        {6, "Absence / Override", "Record holidays, sickness and other absence, and override hours", absenceOverride},
        {7, "Update Orlimo Plus", "Transfer the period's hours and payments to Orlimo Plus payroll", updatePlus},
        {8, "Period-End Update", "Close the current period and open the next", periodEnd},
        {10, "Attendance Reports", "Choose, preview and print the attendance reports", attendanceReports},
        {11, "Report Generator", "Design your own reports from any attendance data", reportGenerator},
        {12, "Employee Barcodes", "Print clocking badges with each employee's barcode", employeeBarcodes},
        {13, "Shift Setup Reports", "Print the rules behind shifts, overtime, bonuses and codes", shiftSetupReports},
        {15, "Shift Planner", "Plan who works which shift, week by week", shiftPlanner},
        {16, "Shift Details", "Start and finish times, breaks, rounding and lateness rules", shiftDetails},
        {17, "Overtime Periods", "When overtime starts and the rate it is paid at", overtimePeriods},
        {18, "Attendance Bonuses", "Reward good timekeeping automatically", attendanceBonuses},
        {19, "Work / Job Codes", "Book time to jobs, departments and cost centres", workCodes},
        {20, "Absence Codes", "The kinds of absence, how they are paid and what they count against", absenceCodes},
        {22, "General Settings", "Company details, pay periods and how time is shown", generalSettings},
        {23, "Orlimo Integration", "Link attendance with the Orlimo Plus payroll", integration},
        {24, "Reader Settings", "Clocking terminals and badge readers", readerSettings},
        {26, "Backup Data", "Keep a safe copy of all attendance data", backupData},
        {27, "Restore Data", "Bring back attendance data from a backup", restoreData},
        {28, "User Details", "Who may sign in and which options each user may use", userDetails},
    };
    return table;
}

QString pictureFileName(int option)
{
    // The number is padded with zeros to at least two digits: 7 gives SCRN07.BMP and 23 gives
    // SCRN23.BMP.
    return QStringLiteral("SCRN%1.BMP").arg(option, 2, 10, QChar('0'));
}
