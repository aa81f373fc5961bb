#pragma once

// The Mix Fiscal update log: a header (MXF_LOG_ATUALIZACAO) per apply or discard run and an item
// (MXF_LOG_ATUALIZACAO_ITENS) per product, written through the routines
// PRC_ERP_INSERE_LOG_MIXFISCAL_MESTRE and PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS; the audit's texts.

#include <QString>
#include <QDate>
#include <QVariantList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

enum class TipoLogMXF { AtualizacaoPisCofins = 0, AtualizacaoIcms = 1, RemocaoPisCofins = 2,
                        RemocaoIcms = 3 };

// The run's number: the largest ID of the whole log plus one, reserved so that two
// workstations never share it.
int ProximoIdLogMXF(db::Database &db);

// Inserts the run's header (its time from the server clock). Throws tarvo::Error "Erro ao
// inserir LOG de atualização de PIS/COFINS! Msg.Original: …" (the text of the run's type).
void GravaLogMestre(db::Database &db, int empresa, int filial, int id, const QString &usuario,
                    TipoLogMXF tipo);
// Inserts one product's item; `valores` by item column (NCM, PIS_CST_E, SAC_CFOP…), the others
// NULL. Throws tarvo::Error "Erro ao inserir LOG de atualizações de PIS/COFINS do produto " +
// description + "! Msg.Original: …" (the text of the run's type).
void GravaLogItem(db::Database &db, int empresa, int id, TipoLogMXF tipo, int produto,
                  const QString &descricao, const QVariantMap &valores);
void ExcluiLogMestre(db::Database &db, int empresa, int id);

// "ATUALIZAÇÃO PIS/COFINS" … "REMOÇÃO ICMS"; empty for any other type.
QString DescricaoTipoLogMXF(const QVariant &tipo);
// "PREÇO FINAL" (0), "MVA (%)" (4), "PAUTA - VALOR" (5), else "NÃO INFORMADO".
QString DescricaoTipoMvaMXF(const QString &tipoMva);

// The audit's header search, always within the company: by user (containing the text with
// `porSemelhanca`, else equal), by date (the date part of DATAHORA, both ends included), by
// page (PIS/COFINS types 0 and 2, ICMS 1 and 3) or by branch; `comFiltro` false lists them all.
enum class PesquisaLogMXF { Usuario, Data, PisCofins, Icms, Filial };
struct FiltroLogMXF {
    PesquisaLogMXF opcao = PesquisaLogMXF::Usuario;
    bool comFiltro = false;
    bool porSemelhanca = true;
    QString texto;
    QDate de, ate;
};
QString SelectLogMXF(int empresa, const FiltroLogMXF &filtro, QVariantList &params);
// The items of one header shown on a page: PIS/COFINS (types 0 and 2) or ICMS (1 and 3), with
// the product's description of the same company.
QString SelectItensLogMXF(bool icms);

// One run's header, its time from the server clock.
struct PRC_ERP_INSERE_LOG_MIXFISCAL_MESTRE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PID = 0;
    QString PUSUARIO;
    int PTIPO = 0;
};
void PRC_ERP_INSERE_LOG_MIXFISCAL_MESTRE(db::Database &db,
                                         const PRC_ERP_INSERE_LOG_MIXFISCAL_MESTRE_Args &args);

// One product's item of a run. The item's fifty-odd value columns (NCM, NAT_REC, PIS_CST_E …
// SN_SNC_CSTVINC, FECP) come by column name in `valores`, each a text or a number as the page
// holds it, passed on unchanged to the insert; a column left out is NULL, a name that is no
// item column is refused.
struct PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS_Args {
    int PCOD_EMP = 0;
    int PID = 0;
    int PCOD_PROD = 0;
    int PTIPO = 0;
    QVariantMap valores;
};
void PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS(db::Database &db,
                                        const PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS_Args &args);

} // namespace tarvo::taxbooks
