#pragma once

// Rules of the automated picking station: an order in process is counted item by item (bar
// code, typed quantity or weight) into QTDCONF_FAT; on save or finalise the counts are checked
// against the requested or current quantities, with tolerances and a release password, and the
// item audit rows are written. The window keeps the items and calls these rules.
//
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// SP_ERP_CONSSEPAUT: the product of company PCOD_EMP whose PROCODBAR is the code PCOD_BAR, with
// PFATOR and PPE_QTD 1; else the product of an auxiliary code (CE_PRODUTOS_COD_BARRAS) with that
// code's FATOR and PE_QTD 1. PBALANCA is 'S' when the product's stock location captures weights
// at separation (CE_LOCAL.HAB_CAPTPESO_SEPAUT 'S'), else 'N'. PPESO is 0: no code read here
// carries a weight. An unknown code leaves every output empty.
struct SP_ERP_CONSSEPAUT_Result {
    std::optional<int> PCOD_EMP;
    std::optional<int> PCOD_PROD;
    std::optional<QString> PCOD_BAR;
    std::optional<double> PPE_QTD;
    std::optional<double> PFATOR;
    std::optional<QString> PBALANCA;
    std::optional<double> PPESO;
};
SP_ERP_CONSSEPAUT_Result SP_ERP_CONSSEPAUT(db::Database &db, int PCOD_EMP, const QString &PCOD_BAR);

// PRC_ERP_SEPAUT_ITENSPARACONF: with a PTIPO_CONF other than 0, sets each item's checking class
// COD_SET_SEP of order PCOD_PED: 'C' (counted by hand, not read) when its product has neither
// PROCODBAR nor an auxiliary code; 'D' (judged by volumes) when the product is sold only in
// whole packages (FAT_OBRGMULTUNDSAUX 'S' with PE_QTD above 0); 'E' (read electronically)
// otherwise. Cancelled items are left as they are.
void PRC_ERP_SEPAUT_ITENSPARACONF(db::Database &db, int PCOD_EMP, int PCOD_PED, int PTIPO_CONF);

// PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA: inserts one PV_PED_ITEM_AUDITORIA row of the fields below,
// numbered ID_AUD, the company's next, inside the caller's transaction.
struct PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    int PCOD_PROD = 0;
    double PQTD_ANT = 0;
    double PQTD_ATUAL = 0;
    double PVR_UNIT_ANT = 0;
    double PVR_UNIT_ATUAL = 0;
    double PQTDCONF_FAT_ANT = 0;
    double PQTDCONF_FAT_ATUAL = 0;
    double PQTD_VOLUMES_IT_ANT = 0;
    double PQTD_VOLUMES_IT_ATUAL = 0;
    QString PACAO;
    QString PROTINA;
    QDateTime PDATA;
    int PCOD_USER = 0;
    QString PUSUARIO;
    QString PESTACAO;
};
void PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA(db::Database &db,
                                          const PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA_Args &args);

// PROTINA of the item audit.
QString RotinaSeparacaoAutomatizada();

// One order item as the picking rules see it.
struct ItemSeparacao {
    int ITEM = 0;
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;
    double QTD = 0;
    double QTD_SOLIC = 0;
    double QTDCONF_FAT = 0; // null counts as 0: not counted
    int QTD_VOLUMES_IT = 0;
    double VR_UNIT = 0;
    QString COD_SET_SEP; // 'C' counted by hand, 'D' judged by volumes
    QString CANCELADO;
    QString Status; // "." for a product kept at a weighing place
};

// The answer of SP_ERP_CONSSEPAUT.
struct TRyProductDetails {
    int COD_EMP = 0;
    int COD_PROD = 0; // 0 when the code is unknown
    QString COD_BAR;
    double PE_QTD = 1;
    double FATOR = 1;
    double PESO = 0; // a weight carried by the code
    bool BALANCA = false;
};

// With OBRIGA_CODBARRAS_PROD_SPAUT other than "S" every code passes; otherwise its length must
// be one of the comma-separated numbers of TAM_COD_BARRAS_SEP_AUTO.
bool ValidaTamanhoCodigoBarras(const QString &codigo, const QString &OBRIGA_CODBARRAS_PROD_SPAUT,
                               const QString &TAM_COD_BARRAS_SEP_AUTO);

TRyProductDetails ConsultaCodigoBarrasSeparacao(db::Database &db, int empresa,
                                                const QString &codigo);

// The item that takes the next count of the product of itens[indice]: a later incomplete line
// of the same product when this one is complete, else this one.
int ProximoItemPendenteMesmoProduto(const QList<ItemSeparacao> &itens, int indice);

// What one read does. The window shows a non-blank message (kind "I"); with pesagemPendente
// it moves to the item and opens the quantity edit for the weight; with quantidadeLancada it
// posts novaQuantidade into the item's QTDCONF_FAT.
struct ConferenciaCodigoBarras {
    QString mensagem;
    int indice = -1;
    bool limpaCodigo = false; // the product is not in the order
    bool pesagemPendente = false;
    bool quantidadeLancada = false;
    double novaQuantidade = 0;
};

// quantidadeDigitada: the quantity typed with F11, nothing when the quantity edit is hidden.
ConferenciaCodigoBarras ConfereItemPorCodigoBarras(const QList<ItemSeparacao> &itens,
                                                   const TRyProductDetails &produto,
                                                   int PROD_PARA_CONF,
                                                   std::optional<double> quantidadeDigitada);

// The count after booking a weight: added with LEITURA_PESO_ACUM other than "N", else replaced.
double ContagemAposPesagem(double contagem, double peso, const QString &LEITURA_PESO_ACUM);

enum class AcaoSeparacao { Salvar, Finalizar };

struct DivergenciaSeparacao {
    bool continua = true;
    QString SP_PED_CPLT; // the header's picking-complete flag to set
};

// An item diverges when QTD differs from QTDCONF_FAT, its Status is not "." and its class is
// not 'C'. Finalising with divergences asks "Existem produtos com quantidades divergentes
// deseja continuar ?" (No by default): No stops, Yes counts as no divergence. Saving asks
// nothing and leaves "N" when something diverges.
DivergenciaSeparacao VerificaDivergenciaQuantidades(const QList<ItemSeparacao> &itens,
                                                    AcaoSeparacao acao);

struct ToleranciaProduto {
    bool embalagemInteira = false; // FAT_OBRGMULTUNDSAUX 'S'
    double PE_QTD = 0;
    double PERC_TOLERANCIA_FC = 0;
};

ToleranciaProduto ConsultaToleranciaProduto(db::Database &db, int empresa, int produto);

// The quantity the count is compared with: QTD_SOLIC when BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT is
// "N", QTD when "S", none otherwise or when BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT is not "S".
std::optional<double> QuantidadeReferencia(const ItemSeparacao &item,
                                           const QString &BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT,
                                           const QString &BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT);

// Whole packages: class 'D' by volumes (QTD_VOLUMES_IT against QTD / PE_QTD), others by exact
// count. Otherwise the count must lie within R ± R × PERC_TOLERANCIA_FC / 100 (3 decimals),
// the bounds included.
bool ExigeLiberacaoQuantidade(const ItemSeparacao &item, double referencia,
                              const ToleranciaProduto &tolerancia);

// The release dialog: the typed password, nothing (or empty) when cancelled. The text is only
// passed on to the check, never kept.
using PedeSenhaLiberacao =
    std::function<std::optional<QString>(const QString &titulo, const QString &motivo)>;

struct ParametrosConferencia {
    QString BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT;
    QString BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT;
    QString BLOQ_PED_ITEM_N_CONF; // of the user
};

// What the window does to the order's item at an index.
struct PassosConferencia {
    PedeSenhaLiberacao pedeSenha;
    // Class 'C': QTDCONF_FAT = QTD, posted.
    std::function<void(int indice)> confirmaQuantidadePedido;
    // A counted item passed: enter it as the order entry does, QTD = QTDCONF_FAT,
    // AtualizaFatoresItem, the item save, the cursor back on it.
    std::function<void(int indice)> aplicaContagem;
};

// Step through the items on save ("salvar") or finalise ("finalizar"); false stops it, with
// its message shown. Items of class 'C' and passed items are updated in `itens` too.
bool ValidaQuantidadesConferidas(db::Database &db, int empresa, QList<ItemSeparacao> &itens,
                                 const ParametrosConferencia &parametros, AcaoSeparacao acao,
                                 const PassosConferencia &passos);

// The item's factor and package columns after its quantity changed; null values clear them.
struct FatoresItem {
    QVariant FATOR_QTD;
    QVariant FATOR_UND;
    QVariant PE_QTD;
    QVariant PE_UND;
};
FatoresItem AtualizaFatoresItem(double QTD, double FATOR, const QString &FATORUN, double PE_QTD,
                                const QString &PE_UNID);

// VOLUME from CXAPAL with CALCAUTVOLUME_CXAPALET "S": the non-empty parts between '/' when it
// has one, "1" for other non-blank text, nothing (keep VOLUME) for a blank one.
std::optional<QString> VolumeCaixasPaletes(const QString &CXAPAL);

// One item audit row, kept until the save writes it.
struct AuditoriaItemSeparacao {
    int ITEM = 0;
    int COD_PROD = 0;
    QString DESCRICAO; // for the failure message only
    double QTD_ANT = 0, QTD_ATUAL = 0;
    double VR_UNIT_ANT = 0, VR_UNIT_ATUAL = 0;
    double QTDCONF_FAT_ANT = 0, QTDCONF_FAT_ATUAL = 0;
    double QTD_VOLUMES_IT_ANT = 0, QTD_VOLUMES_IT_ATUAL = 0;
    QString ACAO;
    QDateTime DATA;
};

// "Limpar": with BLOQ_BOTAO_LIMPAR_SEPAUT "S" the release password is asked first (cancelled or
// refused: false, nothing changes). Then the "Limpar Item" audit row is added to `pendentes`
// with the server's date and time and the item's count set to 0, for the window to post.
bool LimpaItemSeparacao(db::Database &db, ItemSeparacao &item,
                        const QString &BLOQ_BOTAO_LIMPAR_SEPAUT,
                        const PedeSenhaLiberacao &pedeSenha,
                        QList<AuditoriaItemSeparacao> &pendentes);

struct OrigemAuditoriaSeparacao {
    int COD_USER = 0;
    QString USUARIO;
    QString ESTACAO; // NomeComputador
};

// Called by the order save inside its transaction: writes the pending rows and clears them, so
// a second save does not write them again. A failing row is undone with the rows before it
// (savepoint) and the rows stay pending; the save goes on, and `falha` holds "Erro ao inserir
// auditoria do produto …" for the window to show (kind "E") once the save's transaction has
// closed (empty when all went in). Returns the rows written, which a save that then rolls back
// hands back to `pendentes`.
QList<AuditoriaItemSeparacao> GravaAuditoriaItensSeparacao(db::Database &db, int empresa,
                                                           int pedido,
                                                           QList<AuditoriaItemSeparacao> &pendentes,
                                                           const OrigemAuditoriaSeparacao &origem,
                                                           QString &falha);

} // namespace tarvo::sales
