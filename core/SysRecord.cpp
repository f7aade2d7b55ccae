// Loading, saving and changing the settings-and-records record.
#include "core/SysRecord.h"

#include "core/DamagedFile.h"

#include "platform/AppConfig.h"
#include "platform/Gbk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>

const char *const SysFilePath = "mingtudata/sys.dat";

namespace {
Failure codeFailure(int code)
{
    return {AppConfig::withSupport(QStringLiteral("错误代码:%1,或者请以管理员身份运行；").arg(code))};
}
} // namespace

int ExamPaper::questionCount() const
{
    return std::clamp<int>(tishu, 0, MaxQuestions);
}

QString ExamPaper::timeText() const
{
    return Gbk::readField(shijian, sizeof shijian);
}

QString ExamPaper::bankTag() const
{
    return Gbk::readField(leixing, sizeof leixing);
}

int32_t *SysRecord::keyCodeField(SysRecord *sys, Key key)
{
    switch (key) {
    case Key::Previous: return &sys->jian_shang;
    case Key::Next: return &sys->jian_xia;
    case Key::A: return &sys->jian_a;
    case Key::B: return &sys->jian_b;
    case Key::C: return &sys->jian_c;
    case Key::D: break;
    }
    return &sys->jian_d;
}

char *SysRecord::keyLabelField(SysRecord *sys, Key key)
{
    switch (key) {
    case Key::Previous: return &sys->jianming_shang;
    case Key::Next: return &sys->jianming_xia;
    case Key::A: return &sys->jianming_a;
    case Key::B: return &sys->jianming_b;
    case Key::C: return &sys->jianming_c;
    case Key::D: break;
    }
    return &sys->jianming_d;
}

int SysRecord::paperCount() const
{
    return std::clamp<int>(lishi_shu, 0, MaxPapers);
}

QString SysRecord::bankPath() const
{
    return Gbk::readField(tiku_lujing, sizeof tiku_lujing);
}

bool SysRecord::setBankPath(const QString &path)
{
    if (!Gbk::fits(path, sizeof tiku_lujing))
        return false;
    Gbk::writeField(tiku_lujing, sizeof tiku_lujing, path);
    return true;
}

void *SysRecord::operator new(std::size_t size)
{
    // A block this size comes as fresh pages from the system, which calloc need not clear.
    if (void *p = std::calloc(1, size))
        return p;
    throw std::bad_alloc();
}

void SysRecord::operator delete(void *p) noexcept
{
    std::free(p);
}

namespace {
// A record holding the record image at `from`. It starts zeroed and blocks that hold only zeros
// are not copied, so its memory is allocated only for what the image holds.
std::unique_ptr<SysRecord> recordOf(const char *from)
{
    static constexpr char zeros[4096] = {};
    std::unique_ptr<SysRecord> sys(new SysRecord);
    char *to = reinterpret_cast<char *>(sys.get());
    for (size_t at = 0; at < sizeof *sys; at += sizeof zeros) {
        const size_t n = std::min(sizeof zeros, sizeof *sys - at);
        if (std::memcmp(from + at, zeros, n) != 0)
            std::memcpy(to + at, from + at, n);
    }
    return sys;
}
} // namespace

void initFreshSys(SysRecord *sys)
{
    std::memset(static_cast<void *>(sys), 0, sizeof *sys);
    sys->tiku_xuanze = 1;
    sys->setBankPath(QStringLiteral("小车.stk"));
    sys->kaoshi_tishu = 100;
    // Characters of the default keys: keypad 9, 6, 1, 2, 3, 4.
    sys->jianming_shang = '9';
    sys->jianming_xia = '6';
    sys->jianming_a = '1';
    sys->jianming_b = '2';
    sys->jianming_c = '3';
    sys->jianming_d = '4';
}

namespace {
// A record of the wrong size cannot be one we wrote: it is set aside whole and the defaults
// take its place. False when it could not be set aside (it is then left alone, unsaved over).
bool setDamagedAside(SysRecord *sys, qint64 size, Failures &failures)
{
    const QString path = QString::fromLatin1(SysFilePath);
    const QString aside = DamagedFile::setAside(path);
    const QString why = QStringLiteral("设置文件 %1 已损坏（%2 字节，应为 %3 字节），已换成默认设置；")
                            .arg(path)
                            .arg(size)
                            .arg(SysRecord::FileSize);
    failures << Failure{!aside.isEmpty() ? why + QStringLiteral("原文件保留为 %1。").arg(aside)
                                         : why + QStringLiteral("原文件无法改名保留，本次设置不会保存。")};
    setSysDefaults(sys);
    return !aside.isEmpty();
}

void saveInto(const SysRecord *sys, Failures &failures)
{
    if (const auto failure = saveSys(sys))
        failures << *failure;
}
} // namespace

void removeStaleSaveFiles()
{
    // QSaveFile writes to "sys.dat.XXXXXX" and renames it; a kill in between leaves it behind.
    // Names that read as a word (sys.dat.backup) are someone's copy, and a young one may be
    // another instance's save in progress: both stay.
    static const QRegularExpression temporary(QStringLiteral("^sys\\.dat\\.[A-Za-z0-9]{6}$"));
    static const QRegularExpression word(QStringLiteral("^sys\\.dat\\.[a-z]{6}$"));
    const QFileInfo sysFile(QString::fromLatin1(SysFilePath));
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList found = sysFile.dir().entryInfoList({QStringLiteral("sys.dat.*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : found) {
        if (temporary.match(f.fileName()).hasMatch() && !word.match(f.fileName()).hasMatch()
            && f.lastModified().toUTC() < stale)
            QFile::remove(f.filePath());
    }
}

std::unique_ptr<SysRecord> readWholeSys()
{
    QFile file(QString::fromLatin1(SysFilePath));
    if (!file.open(QIODevice::ReadOnly) || file.size() != SysRecord::FileSize)
        return nullptr;
    const uchar *from = file.map(0, SysRecord::FileSize);
    if (!from)
        return nullptr;
    return recordOf(reinterpret_cast<const char *>(from));
}

namespace {
// loadSys after the stale save files have gone.
Failures readOrMakeSys(SysRecord *sys)
{
    Failures failures;
    QFile file(QString::fromLatin1(SysFilePath));
    if (file.open(QIODevice::ReadOnly)) {
        if (file.size() != SysRecord::FileSize) {
            file.close();
            if (setDamagedAside(sys, file.size(), failures))
                saveInto(sys, failures);
            return failures;
        }
        if (file.read(reinterpret_cast<char *>(sys), sizeof *sys) != qint64(sizeof *sys))
            failures << codeFailure(2);
        return failures;
    }
    failures << codeFailure(1);
    setSysDefaults(sys);
    saveInto(sys, failures);
    return failures;
}
} // namespace

Failures loadSys(SysRecord *sys)
{
    removeStaleSaveFiles();
    return readOrMakeSys(sys);
}

std::unique_ptr<SysRecord> loadSys(std::unique_ptr<SysRecord> whole, Failures *failures)
{
    removeStaleSaveFiles();
    if (whole)
        return whole;
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    *failures << readOrMakeSys(sys.get());
    return sys;
}

namespace {
// A rename is durable only once its folder is: without this a power cut may bring back the old
// file after the learner's store has been told the new one is written.
void syncFolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

int writeSys(const SysRecord *sys)
{
    // Written beside the old file and renamed over it: a crash or a full disk leaves the
    // old file whole.
    const QString path = QString::fromLatin1(SysFilePath);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    const qint64 written = file.write(reinterpret_cast<const char *>(sys), sizeof *sys);
    if (written != qint64(sizeof *sys) || !file.commit())
        return 3;
    syncFolderOf(path);
    return 0;
}

std::optional<Failure> sysWriteFailure(int code)
{
    if (code == 0)
        return std::nullopt;
    return codeFailure(code);
}

std::optional<Failure> saveSys(const SysRecord *sys)
{
    return sysWriteFailure(writeSys(sys));
}

namespace {
// Takes the bytes of from into to, block by block, writing only the blocks that differ: a record's
// papers not yet taken stay unallocated in both.
void takeRecord(SysRecord *to, const SysRecord &from)
{
    constexpr size_t Block = 4096;
    char *dst = reinterpret_cast<char *>(to);
    const char *src = reinterpret_cast<const char *>(&from);
    for (size_t at = 0; at < sizeof *to; at += Block) {
        const size_t n = std::min(Block, sizeof *to - at);
        if (std::memcmp(dst + at, src + at, n) != 0)
            std::memcpy(dst + at, src + at, n);
    }
}

// The file as it is, or a copy of fallback when it is not there whole, changed and written, with
// the file's lock held throughout so that two writers take turns. A lock that cannot be had (a
// read-only folder, a writer that hangs) does not stop the write.
int updateFile(const SysRecord &fallback, const std::function<void(SysRecord &)> &change,
               std::unique_ptr<SysRecord> *result)
{
    QLockFile lock(QString::fromLatin1(SysFilePath) + QStringLiteral(".lock"));
    lock.tryLock(10000);
    std::unique_ptr<SysRecord> record = readWholeSys();
    if (!record)
        record = recordOf(reinterpret_cast<const char *>(&fallback));
    change(*record);
    const int code = writeSys(record.get());
    *result = std::move(record);
    return code;
}

// Fields of the settings, each a list of spans written together.
struct Span
{
    size_t at;
    size_t size;
};
#define MINGTU_FIELD(name)                                                                                             \
    Span                                                                                                               \
    {                                                                                                                  \
        offsetof(SysRecord, name), sizeof(SysRecord::name)                                                             \
    }
const std::vector<std::vector<Span>> &settingFields()
{
    static const std::vector<std::vector<Span>> fields = {
        {MINGTU_FIELD(tiku_xuanze), MINGTU_FIELD(tiku_lujing), MINGTU_FIELD(waijia)},
        {MINGTU_FIELD(baoliu1)},
        {MINGTU_FIELD(baoliu2)},
        {MINGTU_FIELD(chuji_tishu)},
        {MINGTU_FIELD(nanti_tishu)},
        {MINGTU_FIELD(nantixishu)},
        {MINGTU_FIELD(jian_shang), MINGTU_FIELD(jianming_shang)},
        {MINGTU_FIELD(jian_xia), MINGTU_FIELD(jianming_xia)},
        {MINGTU_FIELD(jian_a), MINGTU_FIELD(jianming_a)},
        {MINGTU_FIELD(jian_b), MINGTU_FIELD(jianming_b)},
        {MINGTU_FIELD(jian_c), MINGTU_FIELD(jianming_c)},
        {MINGTU_FIELD(jian_d), MINGTU_FIELD(jianming_d)},
        {MINGTU_FIELD(xiayiti_jiange)},
        {MINGTU_FIELD(kaoshi_shijian)},
        {MINGTU_FIELD(baoliu3)},
        {MINGTU_FIELD(baoliu4)},
        {MINGTU_FIELD(baoliu5)},
        {MINGTU_FIELD(kaoshi_tishu)},
        {MINGTU_FIELD(baoliu6)},
        {MINGTU_FIELD(pifu_shunxu)},
        {MINGTU_FIELD(pifu_chubulianxi)},
        {MINGTU_FIELD(pifu_nantilianxi)},
        {MINGTU_FIELD(pifu_kaoshi)},
        {MINGTU_FIELD(shengyin_kaiguan)},
    };
    return fields;
}
#undef MINGTU_FIELD
} // namespace

SysSettings::SysSettings(const SysRecord &sys)
{
    const char *from = reinterpret_cast<const char *>(&sys);
    for (const std::vector<Span> &field : settingFields()) {
        for (const Span &span : field)
            bytes_.insert(bytes_.end(), from + span.at, from + span.at + span.size);
    }
}

void SysSettings::carryChanged(const SysSettings &before, SysRecord &to) const
{
    char *into = reinterpret_cast<char *>(&to);
    size_t at = 0;
    for (const std::vector<Span> &field : settingFields()) {
        size_t size = 0;
        for (const Span &span : field)
            size += span.size;
        if (std::memcmp(bytes_.data() + at, before.bytes_.data() + at, size) != 0) {
            size_t from = at;
            for (const Span &span : field) {
                std::memcpy(into + span.at, bytes_.data() + from, span.size);
                from += span.size;
            }
        }
        at += size;
    }
}

std::optional<Failure> updateSys(SysRecord *sys, const std::function<void(SysRecord &)> &change)
{
    std::unique_ptr<SysRecord> written;
    const int code = updateFile(*sys, change, &written);
    takeRecord(sys, *written);
    return sysWriteFailure(code);
}

std::optional<Failure> saveSettings(SysRecord *sys, const SysSettings &asOpened)
{
    const SysSettings mine(*sys);
    return updateSys(sys, [&](SysRecord &onDisk) { mine.carryChanged(asOpened, onDisk); });
}

SysWriteAhead::SysWriteAhead(const SysRecord &sys, std::function<void(SysRecord &)> change)
    : copy_(recordOf(reinterpret_cast<const char *>(&sys)))
    , change_(std::move(change))
{
    done_ = std::async(std::launch::async, [this] {
        if (!change_)
            return writeSys(copy_.get());
        std::unique_ptr<SysRecord> written;
        const int code = updateFile(*copy_, change_, &written);
        copy_ = std::move(written);
        return code;
    });
}

SysWriteAhead::~SysWriteAhead()
{
    if (done_.valid())
        done_.wait();
}

int SysWriteAhead::wait()
{
    return done_.valid() ? done_.get() : 0;
}

void SysWriteAhead::takeInto(SysRecord *sys)
{
    if (done_.valid())
        done_.wait();
    takeRecord(sys, *copy_);
}

void setSysDefaults(SysRecord *sys)
{
    sys->tiku_xuanze = 1;
    sys->baoliu1 = 0;
    sys->baoliu2 = 136255;
    sys->chuji_tishu = 10;
    sys->nanti_tishu = 10;
    sys->nantixishu = 2;
    sys->lishi_shu = 0;
    sys->jian_shang = 105;
    sys->jian_xia = 102;
    sys->jian_a = 97;
    sys->jian_b = 98;
    sys->jian_c = 99;
    sys->jian_d = 100;
    sys->xiayiti_jiange = 1000;
    sys->kaoshi_shijian = 2700;
    sys->shengyin_kaiguan = 1;
}

QString paperTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy年MM月dd日hh点mm分ss秒"));
}

Failure historyFullFailure()
{
    return {QStringLiteral("没法记录了，请删除一些历史记录。")};
}

namespace {
// The paper as the history stores it.
void fillPaper(ExamPaper &to, const HistoryPaper &paper)
{
    Gbk::writeField(to.shijian, sizeof to.shijian, paper.time);
    to.fenshu = paper.score;
    // An extra bank's file name longer than the field is cut at a character boundary.
    Gbk::writeField(to.leixing, sizeof to.leixing, paper.bankTag);
    to.tishu = std::min(int(paper.answers.size()), ExamPaper::MaxQuestions);
    for (int i = 1; i <= to.tishu; ++i) {
        const HistoryAnswer &a = paper.answers[size_t(i - 1)];
        to.ti[i].ti_id = a.id;
        to.ti[i].daan = a.given;
        to.ti[i].zhengque = a.firstRight ? 1 : 0;
    }
}

// The same paper: what fillPaper writes is alike (the bytes of entries past its count may differ).
bool samePaper(const ExamPaper &a, const ExamPaper &b)
{
    if (std::memcmp(a.shijian, b.shijian, sizeof a.shijian) != 0 || a.fenshu != b.fenshu || a.tishu != b.tishu
        || std::memcmp(a.leixing, b.leixing, sizeof a.leixing) != 0)
        return false;
    for (int i = 1; i <= a.questionCount(); ++i) {
        if (a.ti[i].ti_id != b.ti[i].ti_id || a.ti[i].daan != b.ti[i].daan || a.ti[i].zhengque != b.ti[i].zhengque)
            return false;
    }
    return true;
}

void removePaper(SysRecord *sys, int k)
{
    const int n = sys->paperCount();
    for (int j = k; j < n; ++j)
        std::memcpy(&sys->lishi[j], &sys->lishi[j + 1], sizeof(ExamPaper));
    sys->lishi_shu = n - 1;
}
} // namespace

HistoryPaper historyPaper(const SysRecord *sys, int score, const std::vector<HistoryAnswer> &answers)
{
    return {paperTimeText(QDateTime::currentDateTime()), score, bankTag(sys), answers};
}

bool addPaper(SysRecord *sys, const HistoryPaper &paper)
{
    if (sys->paperCount() >= SysRecord::MaxPapers)
        return false;
    const int k = sys->paperCount() + 1;
    sys->lishi_shu = k;
    fillPaper(sys->lishi[k], paper);
    return true;
}

bool addPaper(SysRecord *sys, int score, const std::vector<HistoryAnswer> &answers)
{
    return addPaper(sys, historyPaper(sys, score, answers));
}

bool holdsPaper(const SysRecord &sys, const HistoryPaper &paper)
{
    auto image = std::make_unique<ExamPaper>();
    fillPaper(*image, paper);
    for (int k = sys.paperCount(); k >= 1; --k) {
        if (samePaper(sys.lishi[k], *image))
            return true;
    }
    return false;
}

std::optional<Failure> deletePaper(SysRecord *sys, int k)
{
    if (k < 1 || k > sys->paperCount())
        return std::nullopt;
    auto gone = std::make_unique<ExamPaper>(sys->lishi[k]);
    return updateSys(sys, [k, &gone](SysRecord &onDisk) {
        // Where another writer has changed the history, the same paper is looked for.
        int at = k <= onDisk.paperCount() && samePaper(onDisk.lishi[k], *gone) ? k : 0;
        for (int j = 1; at == 0 && j <= onDisk.paperCount(); ++j)
            at = samePaper(onDisk.lishi[j], *gone) ? j : 0;
        if (at != 0)
            removePaper(&onDisk, at);
    });
}

QString bankTag(const SysRecord *sys)
{
    switch (sys->tiku_xuanze) {
    case 2: return QStringLiteral("TKkeche");
    case 3: return QStringLiteral("TKhuoche");
    case 4: return sys->bankPath();
    default: return QStringLiteral("TKxiaoche");
    }
}
