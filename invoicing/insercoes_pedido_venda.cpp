/*
 * Writes the rows of a sales order, each kind from a table that ties a column to a type, a scale
 * and a member of its Args struct. That table drives it all: insercao builds the INSERT text from
 * it, insere binds the values in the same order through ajusta, and campos offers its leading
 * columns to callers that fill fields by name. The header goes first, because it draws the order
 * number the other writers demand in PCOD_PED. No transaction is opened or closed here, so undoing
 * a half-written order is up to the caller.
 */
#include "invoicing/insercoes_pedido_venda.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/numeracao_pedido_venda.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// One column of a writer: its type, for amounts the scale it is stored at, and its member.
template <class Args> struct Coluna {
    // Goes into the SQL text as it stands, so it must be the exact column name; campos also passes
    // it on as the name of the caller's field.
    const char *nome;
    // Picks the conversion in ajusta; a type without a case there is bound unconverted.
    QMetaType::Type tipo;
    // Decimals to round to, read for Double columns alone. The other columns carry -1, which on a
    // Double would mean no rounding.
    int casas;
    // A pointer to member rather than a value, so that one constant table serves every Args
    // object: insere reads a.*membro, and the item writer compares these pointers to find a
    // column.
    QVariant Args::*membro;
};

// A value at its column's type and scale.
template <class Args> QVariant ajusta(const Coluna<Args> &c, const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (c.tipo) {
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::Double:
        // Rounding happens here and not in the database, so the value bound is already the one to
        // be stored: 10.126 at scale 2 is bound as 10.13, and 2.3456 at scale 3 as 2.346.
        return c.casas >= 0 ? ArredondaValor(v.toDouble(), c.casas) : v.toDouble();
    case QMetaType::QDateTime:
        // Uses the database layer's own conversion instead of QVariant's, so a date given in
        // another form is read by the same rules as elsewhere in that layer.
        return db::toDateTime(v);
    case QMetaType::QString:
        return v.toString();
    default:
        return v;
    }
}

// The INSERT of a writer's columns, made once: an order of a thousand items writes as many rows.
template <class Args, std::size_t N>
QString insercao(const char *tabela, const Coluna<Args> (&colunas)[N])
{
    // Both lists grow in the same loop, which keeps one mark per column. The nine address columns
    // give "INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ..., CIDADE) VALUES (?, ?, ..., ?)"
    // with nine marks.
    QStringList nomes, marcas;
    for (const Coluna<Args> &c : colunas) {
        nomes << QString::fromLatin1(c.nome);
        marcas << u"?"_s;
    }
    return u"INSERT INTO "_s + QString::fromLatin1(tabela) + u" ("_s + nomes.join(u", "_s) +
           u") VALUES ("_s + marcas.join(u", "_s) + u")"_s;
}

// Binds one row by position. The sql must come from insercao over this same array, since the order
// of the array is all that ties a value to its column. Every column is bound, those left null
// included, so a default declared in the database does not come into play for them.
template <class Args, std::size_t N>
void insere(db::Database &db, const QString &sql, const Coluna<Args> (&colunas)[N], const Args &a)
{
    QVariantList binds;
    binds.reserve(qsizetype(N));
    for (const Coluna<Args> &c : colunas)
        binds << ajusta(c, a.*c.membro);
    // An error of the database is not caught here; it leaves through the writer to the caller, who
    // decides about the transaction.
    db.exec(sql, binds);
}

// Stops a writer before it has sent any SQL, naming the parameter in the message. Only a null is
// refused: a 0 or an empty text counts as given.
void exige(const QVariant &v, const char *nome)
{
    if (v.isNull())
        throw Error(u"Parâmetro %1 não informado."_s.arg(QString::fromLatin1(nome)));
}

// Turns the first n columns of a table into the name and member pairs a caller fills from. The
// position in the table therefore decides what callers are offered, and n must not exceed N, as
// the loop takes it unchecked.
template <class Args, std::size_t N>
std::span<const CampoInsercaoPedido<Args>> campos(const Coluna<Args> (&colunas)[N], std::size_t n)
{
    // There is one list per Args type and array size, built by the first call; a later call with
    // another n would get that first list back. Each table must therefore always be asked for with
    // the same n.
    static const std::vector<CampoInsercaoPedido<Args>> lista = [&] {
        std::vector<CampoInsercaoPedido<Args>> l;
        for (std::size_t i = 0; i < n; ++i)
            l.push_back({colunas[i].nome, colunas[i].membro});
        return l;
    }();
    // The span stays valid after the return because the list is static and does not change once
    // built.
    return lista;
}

using SP_ERP_INSERE_PV_PEDIDO_Coluna = Coluna<SP_ERP_INSERE_PV_PEDIDO_Args>;
// The order of the rows matters: CamposCabecalhoPedido offers the first 48, from DATA to
// TIPO_CALC_FRETE. The eight from DATA_HORA_CADASTRO on are written too, but a caller has to set
// their members itself. A column inserted among the first 48 pushes TIPO_CALC_FRETE out of the
// offered list unless that count is raised with it.
const SP_ERP_INSERE_PV_PEDIDO_Coluna colunas_SP_ERP_INSERE_PV_PEDIDO[] = {
    {"DATA", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PDATA},
    {"DT_VECTO", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PDT_VECTO},
    {"DT_ENTREGA", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PDT_ENTREGA},
    {"COD_EMP", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_EMP},
    {"COD_DIV", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_DIV},
    {"COD_CLI", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_CLI},
    {"COD_VEND", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_VEND},
    {"COD_FORMA", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_FORMA},
    {"SITUACAO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PSITUACAO},
    {"FLAG", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PFLAG},
    {"OBS", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::POBS},
    {"USUARIO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PUSUARIO},
    {"USUARIO_CADASTRO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PUSUARIO_CADASTRO},
    {"FUNC_SEP", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PFUNC_SEP},
    {"COD_PAGTO", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_PAGTO},
    {"USU_DESBLOQ", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PUSU_DESBLOQ},
    {"DAT_DESBLOQ", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PDAT_DESBLOQ},
    {"MOT_BLOQ", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PMOT_BLOQ},
    {"COD_LOTE", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_LOTE},
    {"SEQ_ENTREGA", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PSEQ_ENTREGA},
    {"CXAPAL", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCXAPAL},
    {"VR_CUSTO", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PVR_CUSTO},
    {"VR_PEDIDO", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PVR_PEDIDO},
    {"VR_COMISSAO", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PVR_COMISSAO},
    {"VR_DESC", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PVR_DESC},
    {"GERAUTNF", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PGERAUTNF},
    {"VOLUME", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PVOLUME},
    {"COD_VEI", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_VEI},
    {"STATUS_PED", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PSTATUS_PED},
    {"TIPO_LIBERACAO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PTIPO_LIBERACAO},
    {"ESPECIE", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PESPECIE},
    {"TIPO_MOVTO", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PTIPO_MOVTO},
    {"AUTORIZACAO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PAUTORIZACAO},
    {"NOME_USER_DESBLOQ_TPMOVTO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PNOME_USER_DESBLOQ_TPMOVTO},
    {"DT_DESBLOQ_TPMOVTO", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PDT_DESBLOQ_TPMOVTO},
    {"COD_USER_DESBLOQ_TPMOVTO", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_USER_DESBLOQ_TPMOVTO},
    {"IP_DESBLOQ_TPMOVTO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PIP_DESBLOQ_TPMOVTO},
    {"ESTACAO_DESBLOQ_TPMOVTO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PESTACAO_DESBLOQ_TPMOVTO},
    {"JUSTIF_DESBLOQ_TPMOVTO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PJUSTIF_DESBLOQ_TPMOVTO},
    {"OBS_INTERNA", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::POBS_INTERNA},
    {"VR_DESPESA_PED", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PVR_DESPESA_PED},
    {"PERC_DESC_TOTAL", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PPERC_DESC_TOTAL},
    {"USUARIO_PERC_DESC_TOTAL", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PUSUARIO_PERC_DESC_TOTAL},
    {"DESC_COMISSAO", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PDESC_COMISSAO},
    {"DOC_RELACIONADO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PDOC_RELACIONADO},
    {"COD_ENDERECO", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_ENDERECO},
    {"TIPO_PERC_DESC_TOTAL", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PTIPO_PERC_DESC_TOTAL},
    {"TIPO_CALC_FRETE", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PTIPO_CALC_FRETE},
    {"DATA_HORA_CADASTRO", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PDATA_HORA_CADASTRO},
    {"COD_FPG", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_FPG},
    {"CODIGOINTEGRACAORY", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCODIGOINTEGRACAORY},
    {"VLR_FRETE", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PEDIDO_Args::PVLR_FRETE},
    {"NUMVENPDV", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PNUMVENPDV},
    {"COD_CAIXA", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_CAIXA},
    {"PED_BLOQUEADO_TPMOVTO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PPED_BLOQUEADO},
    {"COD_PED", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PEDIDO_Args::PCOD_PED},
};

using SP_ERP_INSERE_PV_PED_ITEM_Coluna = Coluna<SP_ERP_INSERE_PV_PED_ITEM_Args>;
// CamposItemPedido offers the first 40 rows, up to VR_UNIT_SEM_SERVICO; the seven from COD_PED on
// are for the caller to set. Scales differ within the row: QTD keeps three decimals but FATOR_QTD
// and PE_QTD two, VR_UNIT two but VR_UNIT_SEM_SERVICO and DESCONTO four, and VLR_FRETE_PROD and
// VR_UNIT_REF_CONV eight. Changing the scale of QTD, VR_UNIT, VR_TOTAL or DESCONTO also changes
// what the item writer returns.
const SP_ERP_INSERE_PV_PED_ITEM_Coluna colunas_SP_ERP_INSERE_PV_PED_ITEM[] = {
    {"COD_EMP", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_EMP},
    {"ITEM", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PITEM},
    {"COD_PROD", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_PROD},
    {"UNID", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PUNID},
    {"QTD", QMetaType::Double, 3, &SP_ERP_INSERE_PV_PED_ITEM_Args::PQTD},
    {"VR_CUSTO", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_CUSTO},
    {"VR_UNIT", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_UNIT},
    {"COMISSAO", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOMISSAO},
    {"QTD_SOLIC", QMetaType::Double, 3, &SP_ERP_INSERE_PV_PED_ITEM_Args::PQTD_SOLIC},
    {"CANCELADO", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCANCELADO},
    {"PERC_ICMS", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PPERC_ICMS},
    {"SIT_TRIB", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PSIT_TRIB},
    {"USU_DESBLOQ", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PUSU_DESBLOQ},
    {"DAT_DESBLOQ", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PDAT_DESBLOQ},
    {"MOT_BLOQ", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PMOT_BLOQ},
    {"COD_LSTPRC", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_LSTPRC},
    {"COMISSAODIFVDRPRD", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOMISSAODIFVDRPRD},
    {"FATOR_QTD", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PFATOR_QTD},
    {"FATOR_UND", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PFATOR_UND},
    {"PE_QTD", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PPE_QTD},
    {"PE_UND", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PPE_UND},
    {"QTDCONF_FAT", QMetaType::Double, 3, &SP_ERP_INSERE_PV_PED_ITEM_Args::PQTDCONF_FAT},
    {"TIPO_OPER", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PTIPO_OPER},
    {"OBS", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::POBS},
    {"COD_FIL_EST_FISICO", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_FIL_EST_FISICO},
    {"SENHA_NEGOC_ESPECIFICA", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PSENHA_NEGOC_ESPECIFICA},
    {"COD_SET", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_SET},
    {"MOTIVO_DIVERGENCIA", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PMOTIVO_DIVERGENCIA},
    {"VR_VENDA_ORIG", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_VENDA_ORIG},
    {"CORTE", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCORTE},
    {"QTD_VOLUMES_IT", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PQTD_VOLUMES_IT},
    {"PERC_PMC", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PPERC_PMC},
    {"COMISSAODIFVDRDESC", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOMISSAODIFVDRDESC},
    {"PERC_DESCONTO_INTDUAL", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PPERC_DESCONTO_INTDUAL},
    {"VLR_DESCONTO_INTDUAL", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVLR_DESCONTO_INTDUAL},
    {"PERC_BONIFICACAO_INTDUAL", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PPERC_BONIFICACAO_INTDUAL},
    {"QTD_BONIFICACAO_INTDUAL", QMetaType::Double, 3, &SP_ERP_INSERE_PV_PED_ITEM_Args::PQTD_BONIFICACAO_INTDUAL},
    {"COD_SERV", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_SERV},
    {"VLR_SERV", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVLR_SERV},
    {"VR_UNIT_SEM_SERVICO", QMetaType::Double, 4, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_UNIT_SEM_SERVICO},
    {"COD_PED", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_PED},
    {"DESCONTO", QMetaType::Double, 4, &SP_ERP_INSERE_PV_PED_ITEM_Args::PDESCONTO},
    {"VR_TOTAL", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_TOTAL},
    {"VLR_FRETE_PROD", QMetaType::Double, 8, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVLR_FRETE_PROD},
    {"VR_UNIT_REF_CONV", QMetaType::Double, 8, &SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_UNIT_REF_CONV},
    {"COD_PROD_VASILHAME", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PCOD_PROD_VASILHAME},
    {"ITEM_DOC_RELACIONAL", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_Args::PITEM_DOC_RELACIONAL},
};

using PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Coluna = Coluna<PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args>;
// NUMERO and CEP are bound as text, so a number like "12A" or a leading zero is kept. CIDADE is an
// integer, so a city's name does not belong in it.
const PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Coluna colunas_PRC_ERP_INSERE_PV_PEDIDO_ENDERECO[] = {
    {"COD_EMP", QMetaType::Int, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PCOD_EMP},
    {"COD_PED", QMetaType::Int, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PCOD_PED},
    {"ENDERECO", QMetaType::QString, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PENDERECO},
    {"NUMERO", QMetaType::QString, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PNUMERO},
    {"COMPLEMENTO", QMetaType::QString, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PCOMPLEMENTO},
    {"BAIRRO", QMetaType::QString, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PBAIRRO},
    {"CEP", QMetaType::QString, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PCEP},
    {"UF", QMetaType::QString, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PUF},
    {"CIDADE", QMetaType::Int, -1, &PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args::PCIDADE},
};

using PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Coluna = Coluna<PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args>;
// USUARIO is an integer here, while the header's column of the same name is bound as text; the
// same value does not necessarily fit both.
const PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Coluna colunas_PRC_ERP_INSERE_PV_PEDIDO_PARCELAS[] = {
    {"COD_EMP", QMetaType::Int, -1, &PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args::PCOD_EMP},
    {"COD_PED", QMetaType::Int, -1, &PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args::PCOD_PED},
    {"PARCELA", QMetaType::Int, -1, &PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args::PPARCELA},
    {"DT_VENCTO", QMetaType::QDateTime, -1, &PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args::PDT_VENCTO},
    {"USUARIO", QMetaType::Int, -1, &PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args::PUSUARIO},
    {"DATA", QMetaType::QDateTime, -1, &PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args::PDATA},
};

using SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Coluna = Coluna<SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args>;
// COD_PROD is bound as an integer here and in the batches, but as text in the item row. The weight
// is the one rounded column, at three decimals.
const SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Coluna colunas_SP_ERP_INSERE_PV_PED_ITEM_VOLUMES[] = {
    {"COD_EMP", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PCOD_EMP},
    {"COD_PED", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PCOD_PED},
    {"ITEM", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PITEM},
    {"COD_PROD", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PCOD_PROD},
    {"NUM_CAIXA", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PNUM_CAIXA},
    {"PESO_CX", QMetaType::Double, 3, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PPESO_CX},
    {"COD_ETIQUETA", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PCOD_ETIQUETA},
    {"USUARIO_CODEBAR", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PUSUARIO_CODEBAR},
    {"DT_HORA_LEITURA", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PDT_HORA_LEITURA},
    {"SISTEMA", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PSISTEMA},
    {"ROTINA", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PROTINA},
    {"USUARIO_SEP", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PUSUARIO_SEP},
    {"QTD_ETIQ", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args::PQTD_ETIQ},
};

using SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Coluna = Coluna<SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args>;
// QTD has the three decimals of the item's own QTD, so quantities split over batches are rounded
// to the same step as the item. LOTE is text, which keeps a batch such as "0012" whole.
const SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Coluna colunas_SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED[] = {
    {"COD_EMP", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PCOD_EMP},
    {"COD_PED", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PCOD_PED},
    {"ITEM", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PITEM},
    {"SEQ", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PSEQ},
    {"COD_PROD", QMetaType::Int, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PCOD_PROD},
    {"LOTE", QMetaType::QString, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PLOTE},
    {"DT_FABRIC", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PDT_FABRIC},
    {"DT_VALIDADE", QMetaType::QDateTime, -1, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PDT_VALIDADE},
    {"QTD", QMetaType::Double, 3, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PQTD},
    {"VR_PMC", QMetaType::Double, 2, &SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args::PVR_PMC},
};

} // namespace

// Differs from the other writers in making its own PCOD_PED and in checking PCOD_EMP instead, the
// company whose counter supplies the number.
SP_ERP_INSERE_PV_PEDIDO_Result SP_ERP_INSERE_PV_PEDIDO(db::Database &db,
                                                       const SP_ERP_INSERE_PV_PEDIDO_Args &args)
{
    // Checked before the counter is touched, so a refused header draws no number.
    exige(args.PCOD_EMP, "PCOD_EMP");
    // Built on the first call and kept for the whole run; it depends on the table alone, never on
    // the arguments.
    static const QString sql = insercao("PV_PEDIDO", colunas_SP_ERP_INSERE_PV_PEDIDO);
    // The arguments are const, so the number is put into a copy and the caller's struct keeps
    // whatever PCOD_PED it had.
    SP_ERP_INSERE_PV_PEDIDO_Args linha = args;
    // Has to precede the insert, as the new row carries the number. If the insert then fails, the
    // error passes on with the number already drawn, and the caller's rollback covers both.
    const int numero = ProximoNumeroPedidoVenda(db, args.PCOD_EMP.toInt());
    linha.PCOD_PED = numero;
    insere(db, sql, colunas_SP_ERP_INSERE_PV_PEDIDO, linha);
    // The caller needs this number for PCOD_PED of the item, address, instalment, volume and batch
    // rows.
    return {.PCOD_PED = numero};
}

// Inserts the item, then works out from the arguments what was stored. It converts them a second
// time with the same ajusta, so both results agree without a query.
ValoresItemPedido SP_ERP_INSERE_PV_PED_ITEM(db::Database &db,
                                            const SP_ERP_INSERE_PV_PED_ITEM_Args &args)
{
    // The order number is the only member checked here; a null company, item number or product
    // goes on to the database, whose constraints decide.
    exige(args.PCOD_PED, "PCOD_PED");
    static const QString sql = insercao("PV_PED_ITEM", colunas_SP_ERP_INSERE_PV_PED_ITEM);
    insere(db, sql, colunas_SP_ERP_INSERE_PV_PED_ITEM, args);
    // Each at its column's scale, as the insert bound it.
    const auto gravado = [&args](QVariant SP_ERP_INSERE_PV_PED_ITEM_Args::*membro) {
        // Looks the column up by its member pointer so that the scale is taken from the table and
        // not repeated here. With PQTD 2.3456 and PVR_TOTAL 10.126 the results are 2.346 and
        // 10.13.
        for (const SP_ERP_INSERE_PV_PED_ITEM_Coluna &c : colunas_SP_ERP_INSERE_PV_PED_ITEM)
            if (c.membro == membro)
                return ajusta(c, args.*membro).toDouble();
        // Reached only for a member that no column carries. The four asked for below are all in
        // the table; dropping one of those columns would make its value a silent 0.
        return 0.0;
    };
    // Designated initialisers have to follow the order in which ValoresItemPedido declares its
    // fields, so a reordering there must be repeated here.
    return {.vrTotal = gravado(&SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_TOTAL),
            .desconto = gravado(&SP_ERP_INSERE_PV_PED_ITEM_Args::PDESCONTO),
            .vrUnit = gravado(&SP_ERP_INSERE_PV_PED_ITEM_Args::PVR_UNIT),
            .qtd = gravado(&SP_ERP_INSERE_PV_PED_ITEM_Args::PQTD)};
}

// Needs the header's number first. Nothing here looks for an address already stored for the order,
// so a second call sends a second INSERT.
void PRC_ERP_INSERE_PV_PEDIDO_ENDERECO(db::Database &db, const PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args &args)
{
    exige(args.PCOD_PED, "PCOD_PED");
    static const QString sql = insercao("PV_PEDIDO_ENDERECO", colunas_PRC_ERP_INSERE_PV_PEDIDO_ENDERECO);
    insere(db, sql, colunas_PRC_ERP_INSERE_PV_PEDIDO_ENDERECO, args);
}

// Writes a single instalment; the caller loops over them and numbers them through PPARCELA, which
// is not checked here.
void PRC_ERP_INSERE_PV_PEDIDO_PARCELAS(db::Database &db, const PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args &args)
{
    exige(args.PCOD_PED, "PCOD_PED");
    static const QString sql = insercao("PV_PEDIDO_PARCELAS", colunas_PRC_ERP_INSERE_PV_PEDIDO_PARCELAS);
    insere(db, sql, colunas_PRC_ERP_INSERE_PV_PEDIDO_PARCELAS, args);
}

// PITEM ties the volume to its item, but only the order number is checked; a null PITEM is passed
// on as null.
void SP_ERP_INSERE_PV_PED_ITEM_VOLUMES(db::Database &db, const SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args &args)
{
    exige(args.PCOD_PED, "PCOD_PED");
    static const QString sql = insercao("PV_PED_ITEM_VOLUMES", colunas_SP_ERP_INSERE_PV_PED_ITEM_VOLUMES);
    insere(db, sql, colunas_SP_ERP_INSERE_PV_PED_ITEM_VOLUMES, args);
}

// An item split over several batches takes one call per batch, with PSEQ supplied by the caller,
// as no counter is kept here.
void SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED(db::Database &db, const SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args &args)
{
    exige(args.PCOD_PED, "PCOD_PED");
    static const QString sql = insercao("PV_PED_ITEM_LOTE_MED", colunas_SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED);
    insere(db, sql, colunas_SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED, args);
}

std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PEDIDO_Args>> CamposCabecalhoPedido()
{
    // 48 ends the list at TIPO_CALC_FRETE. It is a plain count, not tied to the table by the
    // compiler, so it has to be kept in step by hand. COD_PED lies beyond it, as the writer draws
    // that itself.
    return campos(colunas_SP_ERP_INSERE_PV_PEDIDO, 48);
}

std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PED_ITEM_Args>> CamposItemPedido()
{
    // 40 ends the list at VR_UNIT_SEM_SERVICO. COD_PED, DESCONTO and VR_TOTAL come after it, so a
    // caller that fills only the listed members leaves PCOD_PED null and the item is refused.
    return campos(colunas_SP_ERP_INSERE_PV_PED_ITEM, 40);
}

std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args>> CamposVolumeItem()
{
    // The whole table is offered, so a column added to it reaches the callers with no count to
    // adjust. COD_PED is among them, and is then looked for in a field of that name.
    return campos(colunas_SP_ERP_INSERE_PV_PED_ITEM_VOLUMES,
                  std::size(colunas_SP_ERP_INSERE_PV_PED_ITEM_VOLUMES));
}

std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args>>
CamposLoteMedicamentoItem()
{
    // Complete like the volumes' list, COD_PED and SEQ included; its size follows the table.
    return campos(colunas_SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED,
                  std::size(colunas_SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED));
}

} // namespace tarvo::invoicing
