#pragma once

// The older search dialog: a search text, the kind of search (code or description) and a grid
// on the search query. The search itself belongs to descendants.

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo {

class TfrmModeloPesq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModeloPesq(QWidget *parent = nullptr);
    ~TfrmModeloPesq() override;

    QLineEdit *edtPesq = nullptr;
    QGroupBox *rdgTipoPesq = nullptr;
    QRadioButton *rdbCodigo = nullptr;
    QRadioButton *rdbDescricao = nullptr;
    QTableView *dbgPesq = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QPushButton *btnFechar = nullptr;

    // The search query (adoqryPesq) shown by dbgPesq through dtsPesq.
    db::Dataset &adoqryPesq() { return *query_; }
    db::DatasetModel *dtsPesq() const { return model_; }
    // 0 "Código", 1 "Descrição".
    int tipoPesq() const;

    void btnFecharClick();

private:
    std::unique_ptr<db::Dataset> query_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo
