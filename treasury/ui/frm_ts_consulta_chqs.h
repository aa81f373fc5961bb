#pragma once

// ":: Consulta de Cheques ::": the cheque report filtered by branch, situation, return reason,
// three periods, bank and issuer data and the titles' links.

#include "framework/ui/frm_temp_rel.h"
#include "treasury/consulta_cheques.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmTS_ConsultaChqs : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmTS_ConsultaChqs(QWidget *parent = nullptr);
    explicit TfrmTS_ConsultaChqs(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Consulta de Cheques ::"

    bool actImprimirExecute() override;
    void cxckhbxStatusChange();
    // The routine's parameters as the filters stand.
    PRC_ERP_TS_CONS_CHEQUES_Args Parametros() const;

    struct Periodo {
        QCheckBox *ativo = nullptr;
        QDateEdit *de = nullptr;
        QDateEdit *ate = nullptr;
    };

    TRyCheckCombo *cxckhbxFilial = nullptr;
    TRyCheckCombo *cxckhbxStatus = nullptr;
    TRyCheckCombo *cxckhbxAlineaDev = nullptr;
    Periodo pagamento, emissao, movimento;
    QCheckBox *ckbSomenteEmitidos = nullptr;
    QCheckBox *ckbVinculadosCR = nullptr;
    QCheckBox *ckbVinculadosCP = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtConta = nullptr;
    QLineEdit *edtNome = nullptr;
    QCheckBox *ckbNomeSemelhanca = nullptr;
    QLineEdit *edtCpf = nullptr;
    QCheckBox *ckbCpfSemelhanca = nullptr;

private:
    QWidget *montaListas();
    QWidget *montaPeriodos();
    QWidget *montaDados();
    bool ValidaFiltros();

    db::Database &db_;
};

} // namespace tarvo::treasury
