#pragma once

// ":: PCP - Necessidades ::" report window: a plan's generated needs, the whole plan (optionally
// after its products to produce) or product by product.

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TrptrelPCPNecessidades : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPNecessidades(QWidget *parent = nullptr);

    static QString Caption(); // ":: PCP - Necessidades ::"

    bool actImprimirExecute() override;
    // The typed code's description ("Plano de Produção não encontrado!"), or the plan search
    // when no code is typed.
    void PesquisaPlanoProducao();

    QComboBox *wwrdgTipo = nullptr; // "Todos", "Por Produto"
    QLineEdit *edtCodPlanoProducao = nullptr;
    QPushButton *btnPesqPlano = nullptr;
    QLineEdit *edtDescPlano = nullptr;
    QComboBox *cbbExibeProdutos = nullptr; // "Sim", "Não"

private:
    bool planoDaEmpresa(int codPlano);
    db::Database &db_;
};

} // namespace tarvo::production
