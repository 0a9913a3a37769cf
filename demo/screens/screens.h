#pragma once

// The table of option screens: for each option item of the product's menu,
// its number, the title its window shows and the routine that lays it out.

#include <QString>

#include <vector>

class ScreenFrame;

struct ScreenDef
{
    int option;
    QString title;
    QString subtitle;
    void (*build)(ScreenFrame &frame);
};

const std::vector<ScreenDef> &screenTable();

// "SCRN" + the option number in two digits + ".BMP", the name the
// demonstration looks for, in exactly this letter case.
QString pictureFileName(int option);

// The layouts, one per option item, grouped by the menu they belong to.
namespace screens {
void employees(ScreenFrame &f);
void clockingOnOff(ScreenFrame &f);
void editClockEvents(ScreenFrame &f);
void calculateTime(ScreenFrame &f);
void absenceOverride(ScreenFrame &f);
void updatePlus(ScreenFrame &f);
void periodEnd(ScreenFrame &f);

void attendanceReports(ScreenFrame &f);
void reportGenerator(ScreenFrame &f);
void employeeBarcodes(ScreenFrame &f);
void shiftSetupReports(ScreenFrame &f);

void shiftPlanner(ScreenFrame &f);
void shiftDetails(ScreenFrame &f);
void overtimePeriods(ScreenFrame &f);
void attendanceBonuses(ScreenFrame &f);
void workCodes(ScreenFrame &f);
void absenceCodes(ScreenFrame &f);

void generalSettings(ScreenFrame &f);
void integration(ScreenFrame &f);
void readerSettings(ScreenFrame &f);

void backupData(ScreenFrame &f);
void restoreData(ScreenFrame &f);
void userDetails(ScreenFrame &f);
} // namespace screens
