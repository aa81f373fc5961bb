#pragma once

// The template of windows that move records between an upper and a lower grid: a period, the
// two grids, four move buttons and the search. Descendants do the moving (MoveRegistros) after
// the template's checks.

#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QToolButton;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo {

class TfrmTempGridToGrid : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTempGridToGrid(QWidget *parent = nullptr);
    ~TfrmTempGridToGrid() override;

    enum class Movimento { TodosBaixo, TodosCima, Cima, Baixo };

    // The datasets shown in the grids (not owned).
    void setDatasets(db::Dataset *superior, db::Dataset *inferior);

    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QCheckBox *ckbSYSPerObrigatorio = nullptr;
    QLabel *lblGridSup = nullptr;
    QLabel *lblGridInf = nullptr;
    QTableView *dbGridMainSup = nullptr;
    QTableView *dbGridMainInf = nullptr;
    QToolButton *spbTdsBaixo = nullptr;
    QToolButton *spbTdsCima = nullptr;
    QToolButton *spbCima = nullptr;
    QToolButton *spbBaixo = nullptr;
    QToolButton *spbPesquisar = nullptr;
    QToolBar *tlbButton = nullptr;
    QAction *actLocalizar = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;

    // The period check; false when it refused.
    virtual bool actLocalizarExecute();
    // The template's check for a move; true when the descendant's MoveRegistros ran.
    bool move(Movimento movimento);
    virtual void actAjudaExecute();
    virtual void actFecharExecute();

protected:
    virtual void MoveRegistros(Movimento movimento);

private:
    db::Dataset *superior_ = nullptr;
    db::Dataset *inferior_ = nullptr;
    db::DatasetModel *modelSup_ = nullptr;
    db::DatasetModel *modelInf_ = nullptr;
};

} // namespace tarvo
