/*
 * Inserts payable titles and their instalments, and uses both inserts to book the discount of a
 * sales order as an expense. GeraDespesaDescontoOrcamento reads the order and the general
 * parameters, then writes the title first and its single instalment second, under the same key.
 * Optional arguments left out reach the database as NULL through the orNull helpers, while a blank
 * title type is refused by requiredText.
 */
#include "payables/despesa_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::payables {

namespace {

QString p(const char *name)
{
    return QString::fromLatin1(name);
}

// Returns the trimmed text, so the type is stored without surrounding blanks in both tables and
// their keys match. The error names the parameter, not the control on screen.
QString requiredText(const QString &value, const char *parameter)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        throw Error(QStringLiteral("Parâmetro %1 inválido.").arg(p(parameter)));
    return v;
}

// A left-out field goes to its column as NULL.
template <class V> QVariant orNull(const std::optional<V> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}
// Only a null QString becomes NULL; an empty but non-null one is stored as an empty text.
QVariant orNull(const QString &v)
{
    return v.isNull() ? QVariant() : QVariant(v);
}
QVariant orNull(const QDate &v)
{
    return v.isNull() ? QVariant() : QVariant(v);
}

} // namespace

void PRC_ERP_INSERE_CP_TITULOS(db::Database &db, const PRC_ERP_INSERE_CP_TITULOS_Args &args)
{
    db::Transaction tx(db);
    // An inclusion time left out takes the server's clock, not the workstation's. One that is
    // given but null is respected and stored as NULL further down.
    const QDateTime inclusion = args.PDT_INC ? *args.PDT_INC : db.serverDateTime();
    // The values are bound by position, so the list below must keep the order of these twenty
    // columns.
    db.write(
        QStringLiteral("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                       " DT_EMISSAO, VR_TOTAL, CENTRO_CUSTOS, OBS, FPG, SITUACAO, FLAG, DT_INC,"
                       " USUARIO_INC, DOC, ESPECIE, SERIE, CONTA_RESULTADO_RED, TIPO_INCLUSAO,"
                       " COD_BARRAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?)"),
        {args.PCOD_EMP,
         args.PCOD_FORN,
         args.PTITULO,
         requiredText(args.PTIPO_TITULO, "PTIPO_TITULO"),
         orNull(args.PCOD_DIV),
         orNull(args.PDT_EMISSAO),
         orNull(args.PVR_TOTAL),
         orNull(args.PCENTRO_CUSTOS),
         orNull(args.POBS),
         orNull(args.PFPG),
         orNull(args.PSITUACAO),
         orNull(args.PFLAG),
         inclusion.isNull() ? QVariant() : QVariant(inclusion),
         orNull(args.PUSUARIO_INC),
         orNull(args.PDOC),
         orNull(args.PESPECIE),
         orNull(args.PSERIE),
         orNull(args.PCONTA_RESULTADO_RED),
         orNull(args.PTIPO_INCLUSAO),
         orNull(args.PCOD_BARRAS)});
    tx.commit();
}

// Goes through the batch insert with a list of one, so the column order and the rule for SITUACAO
// are kept in a single place.
void PRC_ERP_INSERE_CP_PARCELAS(db::Database &db, const PRC_ERP_INSERE_CP_PARCELAS_Args &args)
{
    InsereCpParcelas(db, {args});
}

// Writes many instalments with few statements, all in one transaction: 450 rows go as 200, 200 and
// 50. An empty list sends no statement. A blank type in any row raises before the commit, even if
// earlier blocks were already sent.
void InsereCpParcelas(db::Database &db, const std::vector<PRC_ERP_INSERE_CP_PARCELAS_Args> &parcelas)
{
    static const QString head =
        QStringLiteral("INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                       " VR_PARCELA, DT_VENCTO, BOLETO, DT_PAGTO, DT_VENCTO_ORIG, SITUACAO)"
                       " VALUES ");
    // Eleven placeholders, one for each column of the head; the 11 in the reserve and the values
    // appended per row must change along with them.
    static const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Well under either engine's limit of bound values in one statement.
    constexpr size_t rowsPerStatement = 200;
    db::Transaction tx(db);
    for (size_t first = 0; first < parcelas.size(); first += rowsPerStatement) {
        // The last block stops at the end of the list, so it may be shorter than the others.
        const size_t last = std::min(parcelas.size(), first + rowsPerStatement);
        QString sql = head;
        QVariantList values;
        values.reserve(qsizetype((last - first) * 11));
        for (size_t i = first; i < last; ++i) {
            const PRC_ERP_INSERE_CP_PARCELAS_Args &args = parcelas[i];
            // The comma goes before each row except the first of its block, since every block
            // starts a new statement.
            if (i > first)
                sql += QStringLiteral(", ");
            sql += row;
            values << args.PCOD_EMP << args.PCOD_FORN << args.PTITULO
                   << requiredText(args.PTIPO_TITULO, "PTIPO_TITULO") << args.PPARCELA
                   << orNull(args.PVR_PARCELA) << orNull(args.PDT_VENCTO) << orNull(args.PBOLETO)
                   << orNull(args.PDT_PAGTO) << orNull(args.PDT_VENCTO_ORIG)
                   // Paid at birth (a generated title's) or open.
                   << (args.PDT_PAGTO.isValid() ? QStringLiteral("F") : QStringLiteral("A"));
        }
        db.write(sql, values);
    }
    tx.commit();
}

// Opens no transaction of its own, so the caller must hold one for the title and its instalment to
// be stored or undone together. Both datasets must already stand on the row to read.
void GeraDespesaDescontoOrcamento(db::Database &db, db::Dataset &pedido, db::Dataset &parametros)
{
    const auto field = [&pedido](const char *name) -> db::Field & {
        return pedido.FieldByName(p(name));
    };
    // Rounded before the test, so a discount of 0.004 counts as none, and the title and the
    // instalment receive the same amount.
    const double discount = ArredondaValor(field("VR_DESC").AsFloat(), 2);
    // Leaves before the parameters are read, so an order without a discount does not need the
    // extra expenses supplier to be configured.
    if (discount <= 0)
        return;
    // An empty parameters dataset counts as 0 and so ends in the same refusal as a supplier that
    // was not filled in.
    const int supplier =
        parametros.IsEmpty()
            ? 0
            : parametros.FieldByName(QStringLiteral("DESPESAS_EXTRAS")).AsInteger();
    if (supplier <= 0)
        throw Error(QStringLiteral("Fornecedor de despesas extras não informado nos parâmetros "
                                   "gerais."));
    const int company = field("COD_EMP").AsInteger();
    const int order = field("COD_PED").AsInteger();
    // A missing order date stays a null date, which orNull then stores as NULL.
    const QDate date = field("DATA").IsNull() ? QDate() : field("DATA").AsDateTime().date();
    const std::optional<int> codDiv =
        field("COD_DIV").IsNull() ? std::nullopt : std::optional<int>(field("COD_DIV").AsInteger());
    // The order number serves as the title number, and this type is part of the key that both
    // inserts share.
    const QString type = QStringLiteral("PV");
    PRC_ERP_INSERE_CP_TITULOS(db, {.PCOD_EMP = company,
                                   .PCOD_FORN = supplier,
                                   .PTITULO = order,
                                   .PTIPO_TITULO = type,
                                   .PCOD_DIV = codDiv,
                                   .PDT_EMISSAO = date,
                                   .PVR_TOTAL = discount,
                                   .POBS = QStringLiteral("DESCONTO EM ORÇAMENTO"),
                                   .PSITUACAO = QStringLiteral("F"),
                                   .PFLAG = QStringLiteral("D"),
                                   .PUSUARIO_INC = field("USUARIO").AsString()});
    // The instalment repeats the full discount, so its value equals the total of the title.
    PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = company,
                                    .PCOD_FORN = supplier,
                                    .PTITULO = order,
                                    .PTIPO_TITULO = type,
                                    // Number 0, born paid on the order's date.
                                    .PPARCELA = 0,
                                    .PVR_PARCELA = discount,
                                    .PDT_VENCTO = date,
                                    .PDT_PAGTO = date,
                                    .PDT_VENCTO_ORIG = date});
}

} // namespace tarvo::payables
