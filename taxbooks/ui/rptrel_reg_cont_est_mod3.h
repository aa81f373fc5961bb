#pragma once

// ":: Registro de Controle do Estoque - Modelo 3 ::": one product's month in a branch, from
// the opening closing through the month's documents to the closing of the month.

#include "framework/ui/frm_temp_rel.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TrptrelRegContEstMod3 : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelRegContEstMod3(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelRegContEstMod3() override;
    static QString Caption(); // ":: Registro de Controle do Estoque - Modelo 3 ::"

    // The product lookup the search button opens for a branch: the chosen code, 0 for none
    // (default: the product lookup).
    using ConsultaProduto = std::function<int(int filial)>;
    static void setConsultaProduto(ConsultaProduto consulta);

    void FormShow();
    // Leaving the code: its description, or "Produto não cadastrado".
    bool PesquisaProduto();
    void btnPesquisaClick();
    void btnInfoClick();
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QSpinBox *spnMes = nullptr;
    QSpinBox *spnAno = nullptr;
    QButtonGroup *wwrdgTipoCalcCusto = nullptr;
    QPushButton *btnInfo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
