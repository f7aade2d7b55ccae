// TopBar: the strip over the window's body: the mode tiles, the learning tiles and the close tile.
#pragma once

#include "core/LearnerPlan.h"
#include "trainer/LearningTiles.h"

#include <QList>
#include <QWidget>

#include <array>

class ImageControl;
class SkinTable;

class TopBar : public QWidget
{
    Q_OBJECT
public:
    // The tiles whose pictures the skin names, left to right, then the close tile.
    enum Tile {
        Sequential,
        Initial,
        Difficult,
        MockExam,
        ErrorCollection,
        BankBrowser,
        History,
        Settings,
        About,
        Close
    };
    static constexpr int SkinTileCount = Close + 1;

    // The learning tiles take their pictures from skin, or draw their own.
    explicit TopBar(const SkinTable *skin, QWidget *parent = nullptr);

    ImageControl *tile(Tile t) const { return tiles_[t]; }
    // Every tile in the order Tab visits them, left to right as they show.
    QList<QWidget *> focusOrder() const;
    // 错题复习's count of questions due today, on its badge and in its tooltip.
    void setReviewDue(const LearnerPlan::ReviewCount &count);
    // The learning and minimise tiles again, after the skin changed.
    void showSkin();

signals:
    void sequentialClicked();      // 顺序练习
    void initialClicked();         // 初步练习
    void difficultClicked();       // 难题练习
    void mockExamClicked();        // 模拟考试
    void errorCollectionClicked(); // 错误集
    void bankBrowserClicked();     // 题库
    void historyClicked();         // 考试历史
    void settingsClicked();        // 设置
    void aboutClicked();           // 关于, a double click as well
    void closeClicked();           // ×
    void topicClicked();           // 专项练习
    void reviewClicked();          // 错题复习
    void statsClicked();           // 学习统计
    void minimiseClicked();        // the tile under ×
    void barDoubleClicked();       // on the bar itself, not a tile: maximise or restore

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    ImageControl *learningTile(const char *name, int row, const QString &caption);
    void showLearningTile(ImageControl *tile, int state); // 0 normal, 1 hover, 2 pressed
    void showMinimiseTile(bool hover);
    LearningTiles::Colours drawnColours() const;

    const SkinTable *skin_;
    std::array<ImageControl *, SkinTileCount> tiles_{};
    ImageControl *topicTile_ = nullptr;
    ImageControl *reviewTile_ = nullptr;
    ImageControl *statsTile_ = nullptr;
    ImageControl *minimiseTile_ = nullptr;
};
