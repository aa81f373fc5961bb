/*
 * Saves, deletes and lists customer blocking codes, order profiles and payment terms. A save
 * checks the user's right, then prepares the values, and then, in a transaction that may be
 * retried, takes the code, looks for a repeated row and writes. Mistakes the user can correct come
 * back as a refusal in the result, while invalid column values and missing rows are thrown. The
 * lists share two helpers that build the search condition and reopen the dataset. Blocking codes
 * and profiles are confined to the current company; the statements on payment terms filter by no
 * company.
 */
#include "salesforce/parametros_comerciais.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Reopens the list with a new statement. The values in params must follow the order of the
// placeholders in sql: the company, where there is one, comes first and the search values after
// it.
void abre(db::Dataset &lista, const QString &sql, const QVariantList &params)
{
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

// Builds the text appended to a statement that already has a WHERE, which is why it begins with
// AND or is empty. p.opcao counts from 1, so option 2 searches colunas.at(1); an option outside
// the list gives no condition and therefore every row. On entry params already holds the values of
// the earlier placeholders.
QString condicaoDaLista(const QStringList &colunas, const PesquisaComercial &p,
                        QVariantList &params)
{
    if (p.vazia)
        return u" AND 1 = 0"_s;
    if (p.todos || p.opcao < 1 || p.opcao > colunas.size())
        return {};
    return condicaoPesquisa(colunas.at(p.opcao - 1), p, params);
}

// An absent number becomes a null QVariant, which is bound as SQL NULL and which igual recognises.
QVariant opcional(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// "COL = ?" or "COL IS NULL": an empty value matches an empty one.
QString igual(const char *coluna, const QVariant &valor, QVariantList &params)
{
    // In SQL "COL = NULL" is not true even for a null column, so a plain comparison would miss
    // repeated rows with empty columns. This branch binds nothing because its text has no
    // placeholder.
    if (valor.isNull())
        return QString::fromLatin1(coluna) + u" IS NULL"_s;
    params << valor;
    return QString::fromLatin1(coluna) + u" = ?"_s;
}

} // namespace

// ---- Customer blocking parameters

QStringList AcoesBloqueio()
{
    return {u"A - Tratar cliente como Inativo"_s, u"B - Não Enviar cliente para AFV"_s,
            u"C - Enviar cliente para AFV e não permitir Venda"_s};
}

// A COD_STATUS of zero or less means a new record, and that decides which right is required. When
// a refusal is returned r.id may already hold a code, so the caller must look at recusa first.
ResultadoComercial GravaBloqueioCliente(db::Database &db, const BloqueioCliente &b)
{
    const bool inclusao = b.COD_STATUS <= 0;
    exigeDireitoComercial(db, kItemParamBloqClientes,
                          inclusao ? app::Direito::Incluir : app::Direito::Alterar);
    ResultadoComercial r;
    const QString acao = b.ACAO.trimmed();
    // Only the first failing check is reported, together with the column it concerns. These checks
    // run before any transaction is opened.
    if (b.COD_STATUS_INTEGRACAO.trimmed().isEmpty())
        r.recusa = RecusaComercial{u"Informe o código de bloqueio!"_s, u"COD_STATUS_INTEGRACAO"_s};
    else if (b.DESCRICAO_STATUS.trimmed().isEmpty())
        r.recusa = RecusaComercial{u"Informe a descrição!"_s, u"DESCRICAO_STATUS"_s};
    else if (acao.isEmpty())
        r.recusa = RecusaComercial{u"Informe a ação!"_s, u"ACAO"_s};
    if (r.recusa)
        return r;
    // An empty action is refused above, but any other unknown one is thrown. The comparison is
    // case-sensitive: "a" is not accepted for "A".
    if (acao != u"A"_s && acao != u"B"_s && acao != u"C"_s)
        throw Error(u"Valor inválido para a coluna ACAO: '%1'."_s.arg(acao));
    const QVariant descricao = textoDaColuna(b.DESCRICAO_STATUS.toUpper(), "DESCRICAO_STATUS", 100);
    // The company of the handheld configuration, which is the logged-in company's row.
    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const QVariant nome = textoDaColuna(usuario.name, "CADASTRO_NOME_USER", 30);
    db::runWithRetries(db, [&] {
        // The body can run more than once, so each attempt starts without a refusal from an
        // earlier one.
        r.recusa.reset();
        db::Transaction tx(db);
        QVariant codigo =
            textoDaColuna(b.COD_STATUS_INTEGRACAO.toUpper(), "COD_STATUS_INTEGRACAO", 10);
        if (!inclusao) {
            // The code stays as inserted, whatever the window sends.
            codigo = db.scalar(u"SELECT COD_STATUS_INTEGRACAO FROM TCLIENTES_STATUS"
                               " WHERE COD_STATUS = ? AND COD_EMP = ?"_s,
                               {b.COD_STATUS, empresa});
            // The UPDATE below does not look at its row count, so this read is what detects a
            // record that is gone or belongs to another company.
            if (codigo.isNull())
                throw Error(u"Registro não encontrado."_s);
        }
        // Reserved first, as for the payment terms: a second desk's insert waits here.
        r.id = inclusao ? app::ProximoCodigo(db, u"COD_STATUS"_s, u"TCLIENTES_STATUS"_s)
                        : b.COD_STATUS;
        // The record's own row is left out, so an edit does not collide with itself: saving
        // COD_STATUS 7 with code "X1" ignores row 7 but is refused if row 9 of the same company
        // has "X1".
        if (db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_STATUS WHERE COD_EMP = ?"
                      " AND COD_STATUS_INTEGRACAO = ? AND COD_STATUS <> ?"_s,
                      {empresa, codigo, r.id})
                .toInt() > 0) {
            r.recusa =
                RecusaComercial{u"Código de Bloqueio já utilizado!"_s, u"COD_STATUS_INTEGRACAO"_s};
            // Leaves the body without reaching the commit, so nothing is written for a refused
            // save.
            return;
        }
        // The stamp uses the database server's time, so records saved at different workstations
        // share one clock.
        const QDateTime agora = db::DataHoraServidor(db);
        if (inclusao) {
            db.exec(u"INSERT INTO TCLIENTES_STATUS (COD_STATUS, COD_EMP, COD_STATUS_INTEGRACAO,"
                    " DESCRICAO_STATUS, ACAO, CADASTRO_DATA, CADASTRO_COD_USER,"
                    " CADASTRO_NOME_USER) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {r.id, empresa, codigo, descricao, acao, agora, usuario.userCode, nome});
        } else {
            // An alteration stamps only the ALTERACAO columns; the CADASTRO ones keep who created
            // the record and when.
            db.exec(u"UPDATE TCLIENTES_STATUS SET DESCRICAO_STATUS = ?, ACAO = ?,"
                    " ALTERACAO_DATA = ?, ALTERACAO_COD_USER = ?, ALTERACAO_NOME_USER = ?"
                    " WHERE COD_STATUS = ? AND COD_EMP = ?"_s,
                    {descricao, acao, agora, usuario.userCode, nome, r.id, empresa});
        }
        tx.commit();
    });
    return r;
}

// Deleting a code the current company does not have removes nothing and raises no error here.
void ExcluiBloqueioCliente(db::Database &db, int codStatus)
{
    exigeDireitoComercial(db, kItemParamBloqClientes, app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM TCLIENTES_STATUS WHERE COD_STATUS = ? AND COD_EMP = ?"_s,
            {codStatus, db::currentCompany()});
    tx.commit();
}

// Search options 1, 2 and 3 are the blocking code, the description and the action; the result is
// in blocking code order whatever the option.
void PesquisaBloqueiosCliente(db::Dataset &lista, const PesquisaComercial &p)
{
    QVariantList params{db::currentCompany()};
    const QString condicao =
        condicaoDaLista({u"COD_STATUS_INTEGRACAO"_s, u"DESCRICAO_STATUS"_s, u"ACAO"_s}, p, params);
    abre(lista,
         u"SELECT COD_STATUS, COD_EMP, COD_STATUS_INTEGRACAO, DESCRICAO_STATUS, ACAO,"
         " CADASTRO_DATA, CADASTRO_COD_USER, CADASTRO_NOME_USER, ALTERACAO_DATA,"
         " ALTERACAO_COD_USER, ALTERACAO_NOME_USER FROM TCLIENTES_STATUS WHERE COD_EMP = ?"_s +
             condicao + u" ORDER BY COD_STATUS_INTEGRACAO"_s,
         params);
}

// ---- Order profiles

ResultadoComercial GravaPerfilPedido(db::Database &db, const PerfilPedido &p)
{
    // No column of a profile is mandatory here. What is refused is a second profile of the company
    // with the same four values, empty ones included.
    const bool inclusao = p.COD_PERFIL <= 0;
    exigeDireitoComercial(db, kItemPerfilPedido,
                          inclusao ? app::Direito::Incluir : app::Direito::Alterar);
    const int empresa = db::currentCompany();
    const QVariant canal = textoDaColuna(p.COD_CANAL, "COD_CANAL", 20);
    ResultadoComercial r;
    db::runWithRetries(db, [&] {
        r.recusa.reset();
        db::Transaction tx(db);
        r.id = inclusao ? app::ProximoCodigo(db, u"COD_PERFIL"_s, u"PDA_PERFIL_PEDIDO"_s)
                        : p.COD_PERFIL;
        // The company and the code fill the first two placeholders, and the loop adds the rest.
        // With COD_DIV 3, a null COD_CANAL, COD_TIPOMOVTO 12 and no COD_FORMA_PAGTO, the values
        // bound are company, code, 3, 12, and the other two columns are compared with IS NULL.
        QVariantList params{empresa, r.id};
        QString mesmo = u"SELECT COUNT(*) FROM PDA_PERFIL_PEDIDO WHERE COD_EMP = ?"
                        " AND COD_PERFIL <> ?"_s;
        // One statement per column: the operands of a + are evaluated in no set order, and
        // the values must be bound in the order of their placeholders.
        const std::pair<const char *, QVariant> colunas[] = {
            {"COD_DIV", opcional(p.COD_DIV)},
            {"COD_CANAL", canal},
            {"COD_TIPOMOVTO", opcional(p.COD_TIPOMOVTO)},
            {"COD_FORMA_PAGTO", opcional(p.COD_FORMA_PAGTO)}};
        for (const auto &[coluna, valor] : colunas)
            mesmo += u" AND "_s + igual(coluna, valor, params);
        if (db.scalar(mesmo, params).toInt() > 0) {
            // The field name is empty because the clash lies in the four columns together, not in
            // one the window could point to.
            r.recusa = RecusaComercial{u"Já existe um perfil de pedido com estas especificações."
                                       "\nOperação cancelada!"_s,
                                       QString()};
            return;
        }
        // One list serves both statements, so the INSERT names its columns in the order of the
        // UPDATE's placeholders, the key columns last. A new column has to go into the list and
        // both statements at the same position.
        const QVariantList valores{opcional(p.COD_DIV),         canal, opcional(p.COD_TIPOMOVTO),
                                   opcional(p.COD_FORMA_PAGTO), r.id,  empresa};
        // An UPDATE that changes no row means the profile is gone or belongs to another company;
        // the exception then skips the commit.
        if (inclusao)
            db.exec(u"INSERT INTO PDA_PERFIL_PEDIDO (COD_DIV, COD_CANAL, COD_TIPOMOVTO,"
                    " COD_FORMA_PAGTO, COD_PERFIL, COD_EMP) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    valores);
        else if (db.write(u"UPDATE PDA_PERFIL_PEDIDO SET COD_DIV = ?, COD_CANAL = ?,"
                          " COD_TIPOMOVTO = ?, COD_FORMA_PAGTO = ?"
                          " WHERE COD_PERFIL = ? AND COD_EMP = ?"_s,
                          valores) == 0)
            throw Error(u"Registro não encontrado."_s);
        tx.commit();
    });
    return r;
}

// The company in the condition keeps a code of another company from being deleted. A code that
// matches nothing is not an error here.
void ExcluiPerfilPedido(db::Database &db, int codPerfil)
{
    exigeDireitoComercial(db, kItemPerfilPedido, app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM PDA_PERFIL_PEDIDO WHERE COD_PERFIL = ? AND COD_EMP = ?"_s,
            {codPerfil, db::currentCompany()});
    tx.commit();
}

void PesquisaPerfisPedido(db::Dataset &lista, const PesquisaComercial &p)
{
    QVariantList params{db::currentCompany()};
    // The search runs on the codes and names shown from the joined tables, not on the internal
    // keys stored in the profile, so these prefixes must match the aliases of the statement below.
    const QString condicao = condicaoDaLista({u"D.COD_DIV_INTEGRACAO"_s, u"P.COD_CANAL"_s,
                                              u"T.APELIDO"_s, u"F.COD_FORMA_PAGTO_INTEGRACAO"_s},
                                             p, params);
    // The joins are LEFT because a profile may leave its division, movement type or payment form
    // empty; an inner join would drop it from the list.
    abre(lista,
         u"SELECT P.COD_PERFIL, P.COD_EMP, P.COD_DIV, P.COD_CANAL, P.COD_TIPOMOVTO,"
         " P.COD_FORMA_PAGTO, D.COD_DIV_INTEGRACAO, T.APELIDO, F.COD_FORMA_PAGTO_INTEGRACAO,"
         " F.DESCRICAO FROM PDA_PERFIL_PEDIDO P"
         " LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
         " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.COD_TIPOMOVTO"
         " LEFT JOIN TFORMAPAGTO F ON F.COD_EMP = P.COD_EMP"
         " AND F.COD_FORMA_PAGTO = P.COD_FORMA_PAGTO WHERE P.COD_EMP = ?"_s +
             condicao + u" ORDER BY P.COD_DIV, P.COD_PERFIL"_s,
         params);
}

// Pairs the internal key, which a profile stores, with a label made of the integration code and
// the description, such as "A - " followed by the text. Only forms with one of the five listed
// codes are offered, in code order.
QList<QPair<int, QString>> FormasPagtoPerfil(db::Database &db)
{
    QList<QPair<int, QString>> formas;
    QSqlQuery q = db.exec(u"SELECT COD_FORMA_PAGTO, COD_FORMA_PAGTO_INTEGRACAO, DESCRICAO"
                          " FROM TFORMAPAGTO WHERE COD_EMP = ? AND COD_FORMA_PAGTO_INTEGRACAO"
                          " IN ('A', 'B', 'E', 'F', 'G') ORDER BY COD_FORMA_PAGTO_INTEGRACAO"_s,
                          {db::currentCompany()});
    while (q.next())
        formas.append({q.value(0).toInt(), q.value(1).toString().trimmed() + u" - "_s +
                                               q.value(2).toString().trimmed()});
    return formas;
}

// ---- Payment terms and characteristics

std::optional<double> ValorDigitadoPrazo(const QString &texto, const char *coluna)
{
    // Blank text and unreadable text are kept apart: blank gives nullopt, which callers treat as
    // not filled in, while text that is not a number is thrown with the column's name.
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> v = ValorDigitado(texto);
    if (!v)
        throw Error(u"Valor inválido para a coluna %1: '%2'."_s.arg(QString::fromLatin1(coluna),
                                                                    texto.trimmed()));
    return v;
}

namespace {

// Only "S", after trimming, turns dual integration on; a null or any other value counts as off.
bool integracaoDual(db::Database &db)
{
    return db.scalar(u"SELECT INTEGRACAO_DUAL FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                     {db::currentCompany()})
               .toString()
               .trimmed() == u"S"_s;
}

// Another row with the same term and range (and document type and discount under dual
// integration).
bool repete(db::Database &db, int codIntervalo, const QVariantList &valores, bool dual)
{
    // The positions in valores are those of the list built in GravaPrazoPagamento, so reordering
    // that list changes what is compared here. The row being saved is excluded by its code.
    QString sql = u"SELECT COUNT(*) FROM PDAS_PRAZOS WHERE COD_INTERVALO <> ?"
                  " AND PRAZOPAGAMENTO = ? AND VALORINICIAL = ? AND VALORFINAL = ?"_s;
    QVariantList params{codIntervalo, valores.at(0), valores.at(1), valores.at(2)};
    // Without dual integration, two terms with the same text and range clash even if their
    // discounts are 0 and 5; with it, both may stand. The document type is added before the
    // discount so that the values keep the order of the placeholders.
    if (dual) {
        sql += u" AND "_s + igual("TIPODOCTO", valores.at(3), params);
        sql += u" AND PERCDESCONTO = ?"_s;
        params << valores.at(4);
    }
    return db.scalar(sql, params).toInt() > 0;
}

} // namespace

// The window sends amounts as typed text, which is converted once, before the transaction, so the
// repetition check and the write use the same values on every attempt.
ResultadoComercial GravaPrazoPagamento(db::Database &db, const PrazoPagamento &p)
{
    const bool inclusao = p.COD_INTERVALO <= 0;
    exigeDireitoComercial(db, kItemPrazos,
                          inclusao ? app::Direito::Incluir : app::Direito::Alterar);
    ResultadoComercial r;
    // Both limits are converted before the missing-value checks, so an unreadable final value is
    // thrown even when the initial one is blank.
    const auto inicial = ValorDigitadoPrazo(p.VALORINICIAL, "VALORINICIAL");
    const auto final_ = ValorDigitadoPrazo(p.VALORFINAL, "VALORFINAL");
    if (!inicial)
        r.recusa = RecusaComercial{u"Selecione o valor inicial"_s, u"VALORINICIAL"_s};
    else if (!final_)
        r.recusa = RecusaComercial{u"Selecione o valor final"_s, u"VALORFINAL"_s};
    else if (p.PRAZOPAGAMENTO.trimmed().isEmpty())
        r.recusa = RecusaComercial{u"Selecione o prazo de pagamento."_s, u"PRAZOPAGAMENTO"_s};
    if (r.recusa)
        return r;
    const auto digitado = ValorDigitadoPrazo(p.PERCDESCONTO, "PERCDESCONTO");
    // A blank, zero or negative discount becomes 0, so the terms without a discount carry the same
    // value and can be recognised as repeated.
    const double desconto = digitado && *digitado > 0 ? *digitado : 0.0;
    const QString codDocto = p.COD_TIPODOCTO_INTEGRACAO.trimmed();
    const QString codPrazo = p.COD_PRAZOPAGAMENTO_INTEGRACAO.trimmed();
    // PRAZOPAGAMENTO, VALORINICIAL, VALORFINAL, TIPODOCTO, PERCDESCONTO: the repetition's.
    const QVariantList valores{
        textoDaColuna(p.PRAZOPAGAMENTO, "PRAZOPAGAMENTO", 100),
        numeroDaColuna(inicial, "VALORINICIAL"), numeroDaColuna(final_, "VALORFINAL"),
        textoDaColuna(p.TIPODOCTO, "TIPODOCTO", 100), numeroDaColuna(desconto, "PERCDESCONTO")};
    // The third value joins the two trimmed codes with a bar: "5" and "30" give "5|30", and two
    // blank codes still give "|". It is derived on every save, so it follows changes to either
    // code.
    const QVariantList codigos{
        textoDaColuna(codDocto, "COD_TIPODOCTO_INTEGRACAO", 10),
        textoDaColuna(codPrazo, "COD_PRAZOPAGAMENTO_INTEGRACAO", 10),
        textoDaColuna(codDocto + u"|"_s + codPrazo, "CODIGOINTEGRACAORY", 20)};
    // Read once before the transaction, so a retry applies the same repetition rule.
    const bool dual = integracaoDual(db);
    db::runWithRetries(db, [&] {
        r.recusa.reset();
        db::Transaction tx(db);
        // Held until the commit: a second desk's save of a term, new or edited, waits here and
        // its repetition check then sees this row.
        db::lockCounter(db, u"PDAS_PRAZOS"_s, u"REPETICAO"_s);
        // An edit keeps its code. Either way the code must be known before the repetition check,
        // which uses it to leave out the row itself.
        r.id = inclusao ? app::ProximoCodigo(db, u"COD_INTERVALO"_s, u"PDAS_PRAZOS"_s)
                        : p.COD_INTERVALO;
        if (repete(db, r.id, valores, dual)) {
            r.recusa = RecusaComercial{MensagemRegistroExistente(), QString(), u"E"_s};
            return;
        }
        // Five values, three integration codes and the key, in the order of the placeholders of
        // both statements. The key comes last because the UPDATE uses it in its WHERE.
        const QVariantList todos = valores + codigos + QVariantList{r.id};
        if (inclusao)
            db.exec(u"INSERT INTO PDAS_PRAZOS (PRAZOPAGAMENTO, VALORINICIAL, VALORFINAL,"
                    " TIPODOCTO, PERCDESCONTO, COD_TIPODOCTO_INTEGRACAO,"
                    " COD_PRAZOPAGAMENTO_INTEGRACAO, CODIGOINTEGRACAORY, COD_INTERVALO)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    todos);
        else if (db.write(u"UPDATE PDAS_PRAZOS SET PRAZOPAGAMENTO = ?, VALORINICIAL = ?,"
                          " VALORFINAL = ?, TIPODOCTO = ?, PERCDESCONTO = ?,"
                          " COD_TIPODOCTO_INTEGRACAO = ?, COD_PRAZOPAGAMENTO_INTEGRACAO = ?,"
                          " CODIGOINTEGRACAORY = ? WHERE COD_INTERVALO = ?"_s,
                          todos) == 0)
            throw Error(u"Registro não encontrado."_s);
        tx.commit();
    });
    return r;
}

// The code alone identifies the term; unlike the other two deletions, no company is part of the
// condition. A code that matches nothing is not an error here.
void ExcluiPrazoPagamento(db::Database &db, int codIntervalo)
{
    exigeDireitoComercial(db, kItemPrazos, app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM PDAS_PRAZOS WHERE COD_INTERVALO = ?"_s, {codIntervalo});
    tx.commit();
}

// The parameters start empty because the statement has no company to bind, and "WHERE 1 = 1" is
// there so that a condition starting with AND can follow. The two amounts are cast to text for the
// search.
void PesquisaPrazosPagamento(db::Dataset &lista, const PesquisaComercial &p)
{
    QVariantList params;
    const QString condicao = condicaoDaLista({u"TIPODOCTO"_s, u"PRAZOPAGAMENTO"_s,
                                              u"CAST(VALORINICIAL AS VARCHAR(20))"_s,
                                              u"CAST(VALORFINAL AS VARCHAR(20))"_s},
                                             p, params);
    // The order follows the search option, even when every term is listed: option 3 sorts by
    // VALORINICIAL and then TIPODOCTO. An option outside 1 to 4 falls back to the first order, and
    // COD_INTERVALO, added at the end, settles ties so that equal rows keep a fixed order.
    static const QStringList ordens{u"TIPODOCTO, VALORINICIAL"_s, u"PRAZOPAGAMENTO, VALORINICIAL"_s,
                                    u"VALORINICIAL, TIPODOCTO"_s, u"VALORFINAL, TIPODOCTO"_s};
    abre(lista,
         u"SELECT COD_INTERVALO, TIPODOCTO, COD_TIPODOCTO_INTEGRACAO, VALORINICIAL, VALORFINAL,"
         " PRAZOPAGAMENTO, COD_PRAZOPAGAMENTO_INTEGRACAO, PERCDESCONTO, CODIGOINTEGRACAORY"
         " FROM PDAS_PRAZOS WHERE 1 = 1"_s +
             condicao + u" ORDER BY "_s + ordens.value(p.opcao - 1, ordens.first()) +
             u", COD_INTERVALO"_s,
         params);
}

} // namespace tarvo::salesforce
