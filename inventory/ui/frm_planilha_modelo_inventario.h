#pragma once

// "Planilha Modelo": the options of the count import's model sheet and its generation
// (stock/inventory_model_sheet.h). The clerk is told the generation's own result: the
// success text only when the file was written.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmPlanilhaModeloInventario : public QDialog {
    Q_OBJECT
public:
    TfrmPlanilhaModeloInventario(db::Database &db, int company, QWidget *parent = nullptr);

    static void Executa(db::Database &db, int company, QWidget *parent = nullptr);

    void chkAddProductsClick();
    void btnOkClick();
    // The branch before the first "-" of the combo's text; 0 for "000-TODAS" or none.
    int filialEscolhida() const;

    QCheckBox *chkAddProducts = nullptr;
    QCheckBox *chkAddPriceColumn = nullptr;
    QComboBox *cbxFilial = nullptr;
    QRadioButton *rdbTodos = nullptr;
    QRadioButton *rdbAtivos = nullptr;
    QRadioButton *rdbInativos = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    bool GeraPlanilha(const QString &file, QString &message);

    db::Database &db_;
    int company_;
};

} // namespace tarvo::inventory
