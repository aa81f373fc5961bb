#pragma once

// The unit labels (UF) of a storage unit (UA) at receiving: the save rules, each label written
// with its link to the unit and its reading record (the GS1-128 scans or the manufacturer's own
// label) in one transaction with the unit's row locked; finalising the unit; the unit's
// quantity, weight and dates after its labels print. Nothing here shows a message: refusals
// come back as texts (kind "I"), failures are thrown.

#include "barcode/etiqueta_recebimento.h"
#include "barcode/leitura_etiqueta_ua.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The storage unit as its unit labels take it.
struct UnidadeArmazenamento {
    int empresa = 0;
    int filial = 0;
    QString lote;
    int item = 0;
    int seq = 0;
    int codProd = 0;
    QString unid;
    QString codigo;
    double qtd = 0;
    double peso = 0;
    bool finalizada = false;
    bool impressa = false;
    bool pesoPadrao = false; // FAT_OBRGMULTUNDSAUX 'S': the unit keeps its weighed quantity
    int itPeQtd = 0;         // the weighing's packing quantity
    int tmpVida = 0;
    QString descricao;
    double pesoBrutoProduto = 0; // the product's PESO_BRUTO, PE_QTD and tolerances, for a weighing
    double peQtdProduto = 0;
    double percTolMax = 0;
    double percTolMin = 0;
};

// The company's storage-unit label of that code, not cancelled; nothing when there is none.
std::optional<UnidadeArmazenamento> LeUnidadeArmazenamento(db::Database &db, int empresa,
                                                           const QString &codigo);

// The storage-unit flags of the lot's branch (LG_CODEBAR_PARAM) and the sales PROD_PARA_CONF.
struct ParametrosEtiquetasUA {
    bool vinculaImpressao = false;    // OBG_VINC_IMP_UA_UF
    bool loteFornObrigatorio = false; // OBG_LOTE_FORN_ETIQ
    bool validaTolerancia = false;    // ETIQ_UA_VALIDA_PERC_TOLERANCIA
    bool qtdPorPeso = false;          // QTD_CONF_UNID 'U'
    bool validadePorVida = false;     // DT_VALID_TMP_VIDA_PROD
    int prodParaConf = 0;
};
ParametrosEtiquetasUA LeParametrosEtiquetasUA(db::Database &db, int empresa, int filial);

inline const QString kMsgUaFinalizada =
    QStringLiteral("Etiqueta UA já finalizada! Não é possível inserir mais UFs!");

// The receiving label checks in order, then validity not after fabrication and, when the
// branch asks for it, the supplier's lot.
QString RecusaDadosEtiquetaUF(const EtiquetaDigitada &e, const QDate &hoje, bool loteFornObrigatorio);

// The reading a label is made from (at most one of the two).
struct LeituraGs1UF {
    QString codBarrasProd;
    std::array<QString, 3> batidas;
    bool aceitaRepetida = false; // the clerk answered No to "Cancelar leitura?"
};
struct LeituraCustomUF {
    int codFabric = 0;
    QString etiqCustom;
};

struct GravacaoEtiquetaUF {
    int empresa = 0;
    QString unidade;  // the storage-unit label
    QString etiqueta; // the unit label being edited; empty: a new one
    EtiquetaDigitada dados;
    QString apelido;
    std::optional<LeituraGs1UF> gs1;
    std::optional<LeituraCustomUF> custom;
};

// A new unit label of the unit, or an unprinted one changed (its code rebuilt with its own
// sequence; link and reading records follow the new code). In one transaction, from its start
// on a lost race: the unit locked, the finalised unit refused, for a standard-weight product the
// other labels' sums against the unit's quantity and weight (or, with PROD_PARA_CONF 4, their
// count against the packing quantity), the three scans or the manufacturer's label refused when
// the company already has them.
ResultadoEtiqueta GravaEtiquetaUF(db::Database &db, const GravacaoEtiquetaUF &g);

// Whether the company already has a label made of these three scans.
bool LeituraGs1Registrada(db::Database &db, int empresa, const std::array<QString, 3> &batidas);

// The unit label and its link and reading records; a printed one is refused (the text).
QString ExcluiEtiquetaUF(db::Database &db, int empresa, const QString &codigo);

// "Finaliza UA". With OBG_VINC_IMP_UA_UF 'S': to finalise the unit needs unit labels, all
// printed; a printed unit is not reopened. The unit is locked; empty when written.
QString FinalizaUA(db::Database &db, int empresa, const QString &unidade, bool finaliza);

// After a first print of its labels: the unit's dates from its unit label of earliest validity,
// quantity and weight the sums of its printed labels (a standard-weight product keeps its own).
void AtualizaUAPelasUFs(db::Database &db, int empresa, const QString &unidade);

// The manufacturer's active layout for the product whose label size is the reading's (a layout
// without a size fits any), the lowest id first.
std::optional<LayoutEtiquetaCustom> PRC_ERP_LGCODEBAR_LEITURA_ETIQ_CUSTOM(db::Database &db, int PCOD_EMP,
                                                                          int PCOD_PROD,
                                                                          const QString &PLEITURA);

// The labels not cancelled already made from this manufacturer's label in the company: COD_LOTE,
// COD_ETIQUETA.
db::RowSet PRC_ERP_LGCODEBAR_CONS_EXIST_ETIQ_CUSTOM(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                                    int PCOD_FABRIC, const QString &PLEITURA);

// The product's manufacturer (FABRICANTE) and its label type (TIPO_ETIQUETA_CODEBAR); 0 when none.
int FabricanteProduto(db::Database &db, int empresa, int codProd);
int TipoEtiquetaFabricante(db::Database &db, int empresa, int codProd);

// The reading of the lot's units: the supplier of the lot of this company and branch
// (ID_TIPO_ETIQ_RECEB_CODEBAR), then the product's manufacturer (none: codProd 0).
ProcessoLeituraUA ProcessoLeituraUnidade(db::Database &db, int empresa, int filial, const QString &lote,
                                         int codProd);

// The UA's storage units (labels 'UA' not cancelled) of the lot, of one item when `item` > 0.
db::RowSet UnidadesDoLote(db::Database &db, int empresa, int filial, const QString &lote, int item);

// The unit labels of a storage unit, not cancelled (`reimpressao`: printed only), by SEQ.
db::RowSet EtiquetasDaUnidade(db::Database &db, int empresa, const QString &unidade, bool reimpressao);

} // namespace tarvo::barcode
