#pragma once

// The van-sales parameters of a company (PE_PARAMETROS), its van branches
// (PE_VEICULOS_EMBARQUE) and who may run the van routines ("Principal" menu 10), read for the
// parameters wizard and written back by it in one transaction.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

// The van routines' rights: "Principal", menu 10.
inline constexpr int kMenuProntaEntrega = 10;
inline constexpr int kItemCarregamento = 1;
inline constexpr int kItemEncerramento = 2;
inline constexpr int kItemParametros = 3;

// One PE_PARAMETROS row. Codes 0 and empty texts stand for a value not set (written NULL).
struct ParametrosProntaEntrega {
    int COD_DIV_CD = 0;
    std::optional<int> TIPO_MOVTO_EMB;
    int CLIENTE_EMB = 0;
    int FORNECEDOR_EMB = 0;
    int TRAT_FISCAL_NFE_EMB = 0;
    QString CFOP_ENTRADA_EMB;
    std::optional<int> TIPO_MOVTO_RET;
    int CLIENTE_RET = 0;
    int FORNECEDOR_RET = 0;
    int TRAT_FISCAL_NFE_RET = 0;
    QString CFOP_ENTRADA_RET;
    int TIPO_CONF_PRE_VENDA = 0; // 0 "Por Lote", 1 "Por Pedido"
    QString CONF_COD_BARRAS = QStringLiteral("N");
};

// A van branch with its vehicle and carrier; 0 when not chosen.
struct VeiculoEmbarque {
    int COD_DIV = 0;
    int COD_VEI = 0;
    int COD_TRANSP = 0;
};

// One active user of the company and his three van rights.
struct AcessoProntaEntrega {
    int COD_USER = 0;
    QString NOME;
    bool carregamento = false;
    bool encerramento = false;
    bool parametros = false;
};

// One choice of a drop-down list: the code the column keeps and the texts shown.
struct OpcaoPE {
    QVariant codigo;
    QString texto;     // the code as shown (a CFOP's COD_FISCAL, "0005-" branches)
    QString descricao; // the description
};

// The company's lists the wizard chooses from: branches, movement types, fiscal treatments
// and CFOPs by description, vehicles by model, carriers by name.
struct ListasPE {
    QList<OpcaoPE> filiais;
    QList<OpcaoPE> tiposMovimento;
    QList<OpcaoPE> tratamentos;
    QList<OpcaoPE> cfops;
    QList<OpcaoPE> veiculos;
    QList<OpcaoPE> transportadoras;
};
ListasPE LeListasProntaEntrega(db::Database &db, int empresa);

// Creates the company's parameter row when it has none ("Por Lote", bar-code quantity "Não",
// every code unset); two workstations opening at once make one.
void GaranteParametrosProntaEntrega(db::Database &db, int empresa);
ParametrosProntaEntrega LeParametrosProntaEntrega(db::Database &db, int empresa);
QList<VeiculoEmbarque> LeVeiculosEmbarque(db::Database &db, int empresa);
// The company's active users by name, with the rights they hold.
QList<AcessoProntaEntrega> LeAcessosProntaEntrega(db::Database &db, int empresa);

// The document codes in the order they are checked; the first one missing, or empty.
QStringList ColunasDocumentos();
QString PrimeiroDocumentoFaltando(const ParametrosProntaEntrega &p);

// The first fault of the van list for that CD branch, or empty: the CD branch listed, a row
// without branch, vehicle or carrier, a branch listed twice.
QString ValidaVeiculosEmbarque(int filialCd, const QList<VeiculoEmbarque> &veiculos);

// The wizard's save: the parameters, the van list (replaced) and, for every listed user, the
// three rights through PRC_ERP_ADMINISTRA_ACESSO_USUARIO as the acting user, who must hold
// "Parâmetros" of the company. One transaction: a failure leaves all three as they were. The
// acting user's own row goes last, so that taking away his own right does not stop the others.
struct FalhaGravacaoPE {
    QString mensagem; // the step's text + "Msg.Original: " + the error
};
std::optional<FalhaGravacaoPE> GravaParametrosProntaEntrega(
    db::Database &db, int empresa, int usuario, const ParametrosProntaEntrega &parametros,
    const QList<VeiculoEmbarque> &veiculos, const QList<AcessoProntaEntrega> &acessos);

} // namespace tarvo::retail
