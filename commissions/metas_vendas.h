#pragma once

// The monthly sales goals of the current company: per seller (VD_META_VENDEDOR), per seller and
// product (VD_META_VENDPROD), maker (VD_META_VENDFABRIC) or class (VD_META_VENDCLASSE), each
// with the sales movement types it covers in its link table.
//
// A goal and its links are written in one transaction. Maker and class goals come in two
// levels: the first goal of a branch, seller, maker or class and period is the general one
// ("G", no merchandise); every further one is a per-merchandise goal ("M") whose values, summed
// with the other per-merchandise goals of the key, stay within the general one. The general row
// is locked before that balance is read, so two workstations cannot exceed it together.
// Refusals come back with the message and the field to focus, for the window to show once the
// transaction is over.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

// The kinds of goal; the first three are the copy's @PTIPO_META codes.
enum class TipoMetaVenda { Produto = 0, Fabricante = 1, Classe = 2, Vendedor = 3 };

// The kind's goal table, its link table and its dimension column ("" for the seller kind).
QString TabelaMeta(TipoMetaVenda tipo);
QString TabelaTiposMovimentoMeta(TipoMetaVenda tipo);
QString ColunaDimensaoMeta(TipoMetaVenda tipo);
// The rights of the goal registers: the rows of the goals' group of the sales catalogue
// ("Vendas" 5: 4 product, 6 seller, 9 maker, 11 class), the rows the users are granted. The
// group 8 of older installations is "Boletos" here, so its keys would hand goal rights to
// whoever prints boletos.
inline constexpr int kMenuMetas = 5;
int ItemDireitoMeta(TipoMetaVenda tipo);

struct ContextoMeta {
    int empresa = 0;
    int usuario = 0;
    QString apelido; // written in USUARIO_CAD / USUARIO_ALT
};

// The logged-in user in the current company, with his nickname (TUSUARIOS.APELIDO, else his
// name), as the registers write it.
ContextoMeta ContextoMetaAtual(db::Database &db);

struct MetaVenda {
    int codigo = 0; // COD_META; 0 for a new goal
    int filial = 0; // 0: not given
    int vendedor = 0;
    int dimensao = 0; // product, maker or class; 0: not given
    std::optional<int> mercadoria; // maker and class goals
    QString mesAno;                // "MM/YYYY"
    std::optional<double> metaRs;
    std::optional<double> metaQtd;
    std::optional<int> metaPedidos; // seller goals
    std::optional<int> metaPosit;   // seller goals
    std::optional<int> diasUteis;
    QList<int> tiposMovimento; // COD_TIPO_OP of the ticked movement types
};

struct RecusaMeta {
    QString mensagem;
    // "Filial", "Vendedor", "Dimensao", "MesAno", "MetaRs", "DiasUteis", "Mercadoria" or
    // "TiposMovimento"
    QString campo;
};

// A period is "MM/YYYY" trimmed to 7 characters with a month from 1 to 12. Returns the
// refusal of the window's save ("Informe o Mês e Ano." / "Informação de Mês incorreta.").
std::optional<RecusaMeta> ConfereMesAno(const QString &mesAno);

// The goal type that the goals present give a maker or class goal: "G" when no other general
// goal of its key exists, else "M".
QString DefineTipoMeta(db::Database &db, int empresa, TipoMetaVenda tipo, const MetaVenda &meta);

// The free balance of a per-merchandise goal: the general goal's values minus those of the
// key's other per-merchandise goals and of this one.
struct SaldoMeta {
    double rs = 0;
    double qtd = 0;
    // Both exactly 0: "Não há saldo de meta disponível para cadastro com estes parâmetros!"
    bool semSaldo() const { return rs == 0 && qtd == 0; }
};
SaldoMeta CalculaSaldoMeta(db::Database &db, int empresa, TipoMetaVenda tipo,
                           const MetaVenda &meta);
QString MensagemSemSaldoMeta();

struct GravacaoMeta {
    std::optional<RecusaMeta> recusa;
    int codigo = 0;   // the saved goal's code
    QString tipoMeta; // "G" or "M" for maker and class goals
};

// Saves the goal of company ctx.empresa (a new one when meta.codigo is 0) and replaces its
// movement-type links, checking the register's right (ItemDireitoMeta) first
// (throws tarvo::Error without it). A refused goal writes nothing.
GravacaoMeta GravaMetaVenda(db::Database &db, const ContextoMeta &ctx, TipoMetaVenda tipo,
                            const MetaVenda &meta);

// Deletes the goal and its links. A general goal is refused while per-merchandise goals of its
// key exist.
std::optional<RecusaMeta> ExcluiMetaVenda(db::Database &db, const ContextoMeta &ctx,
                                          TipoMetaVenda tipo, int codigo);

// The register's list: the company's goals with the descriptions (VENDEDOR, PRODUTO /
// FABRICANTE / CLASSE, MERCADORIA), ordered by MES_ANO as text, descending.
struct ConsultaMetas {
    QString sql;
    QVariantList params;
};
ConsultaMetas ListaMetasVenda(TipoMetaVenda tipo, int empresa);
// The list searched on the seller's name (opcao 0), the product, maker or class description (1)
// or the period (2), the text contained (`semelhanca`) or whole, and ordered by that column
// (the period descending); `todos` lists every goal of the company in period order.
ConsultaMetas PesquisaMetasVenda(TipoMetaVenda tipo, int empresa, int opcao, const QString &texto,
                                 bool semelhanca, bool todos);

// The check list of a goal's movement types: the company's active VD_TIPOMOVTO rows by
// DESCRICAO, each item carrying its COD_TIPO_OP.
struct TipoMovimentoMeta {
    int codigo = 0;
    QString descricao;
};
QList<TipoMovimentoMeta> TiposMovimentoMeta(db::Database &db, int empresa);

// Link routines: the goal's movement types (COD_EMP, COD_META, TIPO_MOVTO), and the insert of
// one link, inside the caller's transaction.
db::RowSet PRC_ERP_CONS_META_VEND_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META);
db::RowSet PRC_ERP_CONS_META_VENDPROD_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META);
db::RowSet PRC_ERP_CONS_META_VENDFABRIC_TIPO_MOVTO(db::Database &db, int PCOD_EMP,
                                                   int PCOD_META);
db::RowSet PRC_ERP_CONS_META_VENDCLASSE_TIPO_MOVTO(db::Database &db, int PCOD_EMP,
                                                   int PCOD_META);
void SP_ERP_INSERT_VD_META_VEND_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                           int PTIPO_MOVTO);
void SP_ERP_INSERT_VD_META_VENDPROD_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                               int PTIPO_MOVTO);
void SP_ERP_INSERT_VD_META_VENDFABRIC_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                                 int PTIPO_MOVTO);
void SP_ERP_INSERT_VD_META_VENDCLASSE_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                                 int PTIPO_MOVTO);

// The copy's insert: one goal row into the table of PTIPO_META (0 product, 1 maker, 2 class)
// and the movement-type links of the goal PCOD_META_BASE of the same table and company, in the
// caller's transaction.
struct SP_ERP_INSERT_METAVENDPROD_Params {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_META = 0;
    int PCOD_VEND = 0;
    int PCOD_PROD = 0;
    double PMETA_RS = 0;
    double PMETA_QTD = 0;
    QString PMES_ANO;
    QString PUSUARIO_CAD;
    QDateTime PDATA_CAD;
    int PTIPO_META = 0;
    std::optional<int> PCOD_MERC;
    std::optional<int> PDIAS_UTEIS;
    QString PTIPO_META_GM; // empty for products
    int PCOD_META_BASE = 0;
};
void SP_ERP_INSERT_METAVENDPROD(db::Database &db, const SP_ERP_INSERT_METAVENDPROD_Params &p);

} // namespace tarvo::commissions
