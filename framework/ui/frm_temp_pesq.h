#pragma once

// The search window template: the option group "Pesquisa por" (the descendant adds its kinds of
// search), the upper-case search text, a read-only grid on the search query, a status bar, and
// the actions "Localizar" (Ctrl+L, runs the descendant's search) and "Fechar" (Ctrl+F).

#include <QDialog>
#include <QStringList>

#include <memory>

class QAction;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo {

class TfrmTempPesq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTempPesq(QWidget *parent = nullptr);
    ~TfrmTempPesq() override;

    QGroupBox *rgPesq = nullptr;
    QLineEdit *edtPesq = nullptr;
    QTableView *dbgPesq = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QAction *actLocalizar = nullptr;
    QAction *actFechar = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnFechar = nullptr;

    // The kinds of search of "Pesquisa por", in order; the first is chosen.
    void definePesquisas(const QStringList &opcoes);
    // The chosen kind, -1 when none was defined.
    int pesquisa() const;

    // The search query (adodtsPesq) shown by dbgPesq through dtsPesq.
    db::Dataset &adodtsPesq() { return *query_; }
    db::DatasetModel *dtsPesq() const { return model_; }

protected:
    // "Localizar": the descendant's search over adodtsPesq; the template has none.
    virtual void actLocalizarExecute() {}

private:
    std::unique_ptr<db::Dataset> query_;
    db::DatasetModel *model_ = nullptr;
    QButtonGroup *opcoes_ = nullptr;
    QHBoxLayout *layoutOpcoes_ = nullptr;
};

} // namespace tarvo
