// SysRecord: the settings-and-records record, an exact byte image of mingtudata/sys.dat.
#pragma once

#include "core/Failure.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

// What the exam history keeps of one question of a handed-in paper.
struct HistoryAnswer
{
    int id = 0;
    int given = 0;
    bool firstRight = false;
};

// A handed-in paper as the exam history keeps it: made once at the hand-in, so the same paper
// taken again after a crash is known as the same.
struct HistoryPaper
{
    QString time; // paperTimeText of the hand-in
    int score = 0;
    QString bankTag;
    std::vector<HistoryAnswer> answers;
};

#pragma pack(push, 1)

struct PaperEntry
{
    int32_t ti_id;
    int32_t daan;
    uint8_t zhengque;
    uint8_t padding[3];

    int questionId() const { return ti_id; }
    int answer() const { return daan; }
    bool firstRight() const { return zhengque != 0; }
};

struct ExamPaper
{
    static constexpr int MaxQuestions = 199; // entries 1..199 of ti

    char shijian[32];
    int32_t fenshu;
    int32_t tishu;
    PaperEntry ti[200];
    char leixing[32];

    // tishu as stored, bounded to the entries that exist (a damaged file may hold anything).
    int questionCount() const;
    int score() const { return fenshu; }
    QString timeText() const;
    QString bankTag() const; // leixing: "TKxiaoche", "TKkeche", "TKhuoche" or an extra bank's file
    const PaperEntry &entry(int i) const { return ti[i]; } // 1..questionCount()
};

struct SysRecord
{
    static constexpr int MaxPapers = 999;
    static constexpr int FileSize = 2472788;

    int32_t tiku_xuanze;
    int32_t baoliu1;
    int32_t baoliu2;
    int32_t chuji_tishu;
    int32_t nanti_tishu;
    int32_t nantixishu;
    int32_t lishi_shu;
    int32_t jian_shang;
    int32_t jian_xia;
    int32_t jian_a;
    int32_t jian_b;
    int32_t jian_c;
    int32_t jian_d;
    int32_t xiayiti_jiange;
    int32_t kaoshi_shijian;
    int32_t baoliu3;
    ExamPaper lishi[1000];
    int32_t baoliu4;
    int32_t baoliu5;
    char tiku_lujing[300];
    int32_t waijia;
    int32_t kaoshi_tishu;
    uint8_t baoliu6;
    char pifu_shunxu[100];
    char pifu_chubulianxi[100];
    char pifu_nantilianxi[100];
    char pifu_kaoshi[100];
    char jianming_shang;
    char jianming_xia;
    char jianming_a;
    char jianming_b;
    char jianming_c;
    char jianming_d;
    uint8_t shengyin_kaiguan;

    // Made on zeroed memory that is allocated only where written: the papers not yet taken,
    // most of the record, cost no memory.
    static void *operator new(std::size_t size);
    static void operator delete(void *p) noexcept;

    // The six keys of the trainer: a key code (jian_*) and the character shown for it (jianming_*).
    enum class Key { Previous, Next, A, B, C, D };

    // lishi_shu as stored, bounded to 0..999 (a damaged file may hold anything).
    int paperCount() const;
    const ExamPaper &paper(int k) const { return lishi[k]; } // 1..paperCount()

    // tiku_xuanze: 1 car, 2 bus, 3 truck, 4 the extra bank at bankPath().
    int bankChoice() const { return tiku_xuanze; }
    void setBankChoice(int choice) { tiku_xuanze = choice; }
    bool extraBank() const { return waijia != 0; }
    void setExtraBank(bool on) { waijia = on ? 1 : 0; }
    QString bankPath() const;
    // False when the path does not fit the field; the field is then left unchanged.
    bool setBankPath(const QString &path);

    int initialCount() const { return chuji_tishu; }
    void setInitialCount(int n) { chuji_tishu = n; }
    int difficultCount() const { return nanti_tishu; }
    void setDifficultCount(int n) { nanti_tishu = n; }
    int difficultSensitivity() const { return nantixishu; }
    void setDifficultSensitivity(int n) { nantixishu = n; }
    int paperSize() const { return kaoshi_tishu; }
    void setPaperSize(int n) { kaoshi_tishu = n; }
    int examSeconds() const { return kaoshi_shijian; }
    void setExamSeconds(int seconds) { kaoshi_shijian = seconds; }
    // The pause before the automatic move to the next question, in milliseconds.
    int nextDelayMs() const { return xiayiti_jiange; }
    void setNextDelayMs(int ms) { xiayiti_jiange = ms; }
    bool soundOn() const { return shengyin_kaiguan != 0; }
    void setSoundOn(bool on) { shengyin_kaiguan = on ? 1 : 0; }

    int keyCode(Key key) const { return *keyCodeField(const_cast<SysRecord *>(this), key); }
    void setKeyCode(Key key, int code) { *keyCodeField(this, key) = code; }
    char keyLabel(Key key) const { return *keyLabelField(const_cast<SysRecord *>(this), key); }
    void setKeyLabel(Key key, char label) { *keyLabelField(this, key) = label; }

private:
    static int32_t *keyCodeField(SysRecord *sys, Key key);
    static char *keyLabelField(SysRecord *sys, Key key);
};

#pragma pack(pop)

static_assert(sizeof(PaperEntry) == 12);
static_assert(offsetof(PaperEntry, daan) == 4);
static_assert(offsetof(PaperEntry, zhengque) == 8);
static_assert(sizeof(ExamPaper) == 2472);
static_assert(offsetof(ExamPaper, fenshu) == 32);
static_assert(offsetof(ExamPaper, tishu) == 36);
static_assert(offsetof(ExamPaper, ti) == 40);
static_assert(offsetof(ExamPaper, leixing) == 2440);
static_assert(offsetof(SysRecord, baoliu1) == 4);
static_assert(offsetof(SysRecord, baoliu2) == 8);
static_assert(offsetof(SysRecord, chuji_tishu) == 12);
static_assert(offsetof(SysRecord, nanti_tishu) == 16);
static_assert(offsetof(SysRecord, nantixishu) == 20);
static_assert(offsetof(SysRecord, lishi_shu) == 24);
static_assert(offsetof(SysRecord, jian_shang) == 28);
static_assert(offsetof(SysRecord, jian_xia) == 32);
static_assert(offsetof(SysRecord, jian_a) == 36);
static_assert(offsetof(SysRecord, jian_b) == 40);
static_assert(offsetof(SysRecord, jian_c) == 44);
static_assert(offsetof(SysRecord, jian_d) == 48);
static_assert(offsetof(SysRecord, xiayiti_jiange) == 52);
static_assert(offsetof(SysRecord, kaoshi_shijian) == 56);
static_assert(offsetof(SysRecord, baoliu3) == 60);
static_assert(offsetof(SysRecord, lishi) == 64);
static_assert(offsetof(SysRecord, baoliu4) == 2472064);
static_assert(offsetof(SysRecord, baoliu5) == 2472068);
static_assert(offsetof(SysRecord, tiku_lujing) == 2472072);
static_assert(offsetof(SysRecord, waijia) == 2472372);
static_assert(offsetof(SysRecord, kaoshi_tishu) == 2472376);
static_assert(offsetof(SysRecord, baoliu6) == 2472380);
static_assert(offsetof(SysRecord, pifu_shunxu) == 2472381);
static_assert(offsetof(SysRecord, pifu_chubulianxi) == 2472481);
static_assert(offsetof(SysRecord, pifu_nantilianxi) == 2472581);
static_assert(offsetof(SysRecord, pifu_kaoshi) == 2472681);
static_assert(offsetof(SysRecord, jianming_shang) == 2472781);
static_assert(offsetof(SysRecord, jianming_xia) == 2472782);
static_assert(offsetof(SysRecord, jianming_a) == 2472783);
static_assert(offsetof(SysRecord, jianming_b) == 2472784);
static_assert(offsetof(SysRecord, jianming_c) == 2472785);
static_assert(offsetof(SysRecord, jianming_d) == 2472786);
static_assert(offsetof(SysRecord, shengyin_kaiguan) == 2472787);
static_assert(sizeof(SysRecord) == SysRecord::FileSize);

// The file, relative to the program folder.
extern const char *const SysFilePath; // "mingtudata/sys.dat"

// A fresh record as the main window makes it before loadSys: tiku_xuanze 1, the stock car
// bank, a full paper of 100 and key characters matching the default keys.
void initFreshSys(SysRecord *sys);
// Reads the file; a missing one, or one of the wrong size (set aside as sys.dat.damaged-…),
// gives the defaults, with the messages to show.
Failures loadSys(SysRecord *sys);
// The file as it stands, when it is there at its size and maps whole; null otherwise, with
// nothing reported. Touches nothing else: a worker thread may read it while the window is built.
std::unique_ptr<SysRecord> readWholeSys();
// The record of a start that read the file ahead with readWholeSys: what it read, or, where it
// read nothing, a fresh record (initFreshSys) through loadSys, whose messages join failures.
std::unique_ptr<SysRecord> loadSys(std::unique_ptr<SysRecord> whole, Failures *failures);
// Removes temporaries of saves that a kill cut short (loadSys does it at start).
void removeStaleSaveFiles();
// Writes the record; the message to show when it could not.
std::optional<Failure> saveSys(const SysRecord *sys);
// 0 when written, otherwise the code of its message (2: the file could not be opened, 3: not
// written whole); sysWriteFailure gives that message.
int writeSys(const SysRecord *sys);
std::optional<Failure> sysWriteFailure(int code);

// Every change of sys.dat but a fresh file's defaults starts from the file as it is on disk, under
// a lock beside it, so that no writer (another trainer, the exam, a dialog opened long ago) undoes
// another's history or settings. The record then holds what was written, or, when the file could
// not be written, what should have been.

// The settings of a record, every field but the exam history, as they were at one moment: a
// settings save carries to the file only the fields changed since then. A bank's choice with its
// path, and a key's code with its character, count as one field.
class SysSettings
{
public:
    explicit SysSettings(const SysRecord &sys);
    // Copies onto `to` each field whose value here differs from `before`.
    void carryChanged(const SysSettings &before, SysRecord &to) const;

private:
    std::vector<char> bytes_;
};
// Saves the settings changed since asOpened onto the file as it is.
std::optional<Failure> saveSettings(SysRecord *sys, const SysSettings &asOpened);

// The file as it is (or the record given, when the file is not there whole), changed by change
// and written back, on a worker thread while the caller makes its other durable writes, so a
// hand-in waits for the slower of its disk writes, not their sum. Without a change the record
// is written as given. wait() gives writeSys's result; the destructor waits too. No other save
// of the record may run until then.
class SysWriteAhead
{
public:
    explicit SysWriteAhead(const SysRecord &sys, std::function<void(SysRecord &)> change = {});
    ~SysWriteAhead();
    SysWriteAhead(const SysWriteAhead &) = delete;
    SysWriteAhead &operator=(const SysWriteAhead &) = delete;
    int wait();
    // What was written (or was to be), once waited for; sys takes it.
    void takeInto(SysRecord *sys);

private:
    std::unique_ptr<SysRecord> copy_;
    std::function<void(SysRecord &)> change_;
    std::future<int> done_;
};
// The record as the file holds it now, changed and written; the message when it could not be.
std::optional<Failure> updateSys(SysRecord *sys, const std::function<void(SysRecord &)> &change);
void setSysDefaults(SysRecord *sys);
// A paper handed in now, under the record's bank tag.
HistoryPaper historyPaper(const SysRecord *sys, int score, const std::vector<HistoryAnswer> &answers);
// A handed-in paper into the exam history of the record; false, and nothing changed, when the
// history is full (historyFullFailure says so). Saving the record is the caller's.
bool addPaper(SysRecord *sys, const HistoryPaper &paper);
bool addPaper(SysRecord *sys, int score, const std::vector<HistoryAnswer> &answers);
// Whether the history holds the paper already.
bool holdsPaper(const SysRecord &sys, const HistoryPaper &paper);
Failure historyFullFailure();
// Removes paper k of the record from the file's history (the same paper, wherever another writer
// has moved it) and saves the file.
std::optional<Failure> deletePaper(SysRecord *sys, int k);
QString bankTag(const SysRecord *sys);
// The hand-in time text of a paper, "yyyy年MM月dd日hh点mm分ss秒".
QString paperTimeText(const class QDateTime &when);
