/*
 * Saves the parameters of a B2B web store, tells whether a store has already exchanged data and
 * reveals its access token. A save passes through rights, checks on the typed fields and sealing
 * of the token before its transaction opens; inside it come the checks against other rows, the
 * write and, for a change, the audit record. That record is built by reading the row before and
 * after the update and comparing the two readings. The token's column is registered as secret
 * before the first reading, which keeps it out of both images.
 */
#include "sales/lojas_b2b.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "sales/listas_vigentes.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString kTabela = u"B2B_PRESTASHOP_PARAMETROS"_s;
const QString kRotina = u"UF_frmB2BParametros"_s;

// Registers the token's column as secret on construction. GravaLojaB2B holds one as a function
// static, so this happens once, ahead of its first call to linha; any other user of linha needs
// the same registration first.
struct Marcas {
    Marcas() { app::marcaColunaSecreta(u"API_TOKEN"_s); }
};

// Fixes how values look in the audit images. NULL and an empty text both come out empty, so a
// change from one to the other does not show as a change.
QString texto(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    return v.toString();
}

// The row's columns and values as read, the secret ones left out.
QList<QPair<QString, QString>> linha(db::Database &db, int company, int id)
{
    // An empty list means that the row does not exist. Columns keep the order of the table, which
    // imagem relies on to pair the two readings.
    QSqlQuery q = db.exec(u"SELECT * FROM B2B_PRESTASHOP_PARAMETROS WHERE COD_EMP = ? AND"
                          " ID_PARAMETRO = ?"_s,
                          {company, id});
    QList<QPair<QString, QString>> campos;
    if (!q.next())
        return campos;
    const QSqlRecord r = q.record();
    for (int n = 0; n < r.count(); ++n) {
        // Upper-cased before the secret check, so the name has the same case as the registered
        // "API_TOKEN" whatever case the driver reports.
        const QString nome = r.fieldName(n).toUpper();
        if (!app::colunaSecreta(nome))
            campos.append({nome, texto(q.value(n))});
    }
    return campos;
}

// "OV": the changed columns with their old values; "VA": every column.
QString imagem(const QList<QPair<QString, QString>> &antes,
               const QList<QPair<QString, QString>> &depois, bool soAlterados)
{
    // Columns are paired by position, which holds because both lists come from the same SELECT. If
    // NOME_LOJA goes from A to B and ATIVO stays S, the old image has "NOME_LOJA: A|" and the new
    // one "NOME_LOJA: B|ATIVO: S|". A column with no counterpart in `depois` counts as changed.
    QString img;
    const auto &base = soAlterados ? antes : depois;
    for (int n = 0; n < base.size(); ++n) {
        if (soAlterados && n < depois.size() && depois.at(n).second == base.at(n).second)
            continue;
        img += base.at(n).first + u": "_s + base.at(n).second + u"|"_s;
    }
    return img;
}

// Keeps an unset status apart from status 0: the first is stored as a typed NULL, the second as 0.
QVariant nuloSeVazio(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}

// Checks what can be judged without the database, and the first failure wins. `temToken` says
// whether the stored row already has a token, the one case in which a blank token is accepted.
RecusaLojaB2B verificaCampos(const EdicaoLojaB2B &e, bool temToken)
{
    if (e.codDiv == 0)
        return {u"Informe a Filial da loja!"_s, u"COD_DIV"_s};
    bool numero = false;
    e.idLoja.trimmed().toInt(&numero);
    // A blank id also fails the conversion above, so it is tested first to get its own message.
    if (e.idLoja.trimmed().isEmpty())
        return {u"Informe o ID da loja!"_s, u"ID_LOJA"_s};
    if (!numero)
        return {u"ID da loja inválido: informe um número."_s, u"ID_LOJA"_s};
    if (e.nomeLoja.trimmed().isEmpty())
        return {u"Informe o Nome da loja!"_s, u"NOME_LOJA"_s};
    if (e.apiUrl.trimmed().isEmpty())
        return {u"Informe a URL da API da loja!"_s, u"API_URL"_s};
    if (e.tokenDigitado.trimmed().isEmpty() && !temToken)
        return {u"Informe o Token de Acesso à loja!"_s, u"API_TOKEN"_s};
    if (e.codListaPreco.trimmed().isEmpty())
        return {u"Informe a lista de preço padrão da loja!"_s, u"COD_LISTA_PRECO"_s};
    if (e.codTipoMovto == 0)
        return {u"Informe o tipo de movimento padrão da loja!"_s, u"COD_TIPO_MOVTO_PDR"_s};
    // Each entry refers to the text inside `e` without copying it. Sizes are taken after trimming,
    // as the trimmed text is what gets written, and a text of exactly the maximum passes.
    const struct {
        const QString &valor;
        int largura;
        const char *campo;
    } larguras[] = {{e.nomeLoja, 255, "NOME_LOJA"},
                    {e.apiUrl, 255, "API_URL"},
                    {e.codListaPreco, 10, "COD_LISTA_PRECO"}};
    for (const auto &l : larguras) {
        if (l.valor.trimmed().size() > l.largura)
            return {u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                        QString::fromLatin1(l.campo))
                        .arg(l.largura),
                    QString::fromLatin1(l.campo)};
    }
    return {};
}

// Checks that depend on other rows. GravaLojaB2B calls it inside the transaction that writes, so
// checks and write belong to the same attempt.
RecusaLojaB2B verificaBanco(db::Database &db, const EdicaoLojaB2B &e, int idLoja)
{
    const bool novo = e.idParametro == 0;
    // Only a new store can clash here: the update never writes COD_DIV or ID_LOJA, so an edited
    // row keeps the pair it was created with.
    if (novo && !db.scalar(u"SELECT 1 FROM B2B_PRESTASHOP_PARAMETROS WHERE COD_EMP = ? AND"
                           " COD_DIV = ? AND ID_LOJA = ?"_s,
                           {e.codEmp, e.codDiv, idLoja})
                     .isNull())
        return {u"Combinação Filial e ID Loja já existente!\rOperação cancelada."_s,
                u"COD_DIV"_s};
    // The row being edited and the same branch and store pair do not count as another user of the
    // address. Of several others, the one with the lowest ID_PARAMETRO is named in the message.
    QSqlQuery url = db.exec(u"SELECT COD_DIV, ID_LOJA, NOME_LOJA FROM B2B_PRESTASHOP_PARAMETROS"
                            " WHERE COD_EMP = ? AND API_URL = ? AND ID_PARAMETRO <> ? AND NOT"
                            " (COD_DIV = ? AND ID_LOJA = ?) ORDER BY ID_PARAMETRO"_s,
                            {e.codEmp, e.apiUrl.trimmed(), e.idParametro, e.codDiv, idLoja});
    if (url.next())
        return {u"URL API informada já está sendo utilizada em:\rFil.: "_s +
                    url.value(0).toString() + u" Loja: "_s + url.value(1).toString() + u"-"_s +
                    url.value(2).toString() + u"\rOperação cancelada."_s,
                u"API_URL"_s};
    QSqlQuery tipo = db.exec(u"SELECT TIPO, DEVOLUCAO, ATIVO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                             " AND COD_TIPO_OP = ?"_s,
                             {e.codEmp, e.codTipoMovto});
    // The first reason that applies is the one reported: entry type, then return, then inactive. A
    // code without a row in VD_TIPOMOVTO is not refused here.
    if (tipo.next()) {
        QString motivo;
        if (tipo.value(0).toString() == u"E"_s)
            motivo = u" é do tipo Entrada"_s;
        else if (tipo.value(1).toString() == u"S"_s)
            motivo = u" é de Devolução"_s;
        else if (tipo.value(2).toString() == u"N"_s)
            motivo = u" está Inativo"_s;
        if (!motivo.isEmpty())
            return {u"Tipo de Movimento "_s + QString::number(e.codTipoMovto) + motivo +
                        u" e não pode ser utilizado!\rOperação cancelada."_s,
                    u"COD_TIPO_MOVTO_PDR"_s};
    }
    // ListaPrecoVigente answers false both for an absent list and for an expired or inactive one.
    // The separate existence query tells them apart, so this message is given only for a list that
    // exists.
    const QString lista = e.codListaPreco.trimmed();
    const bool existe = !db.scalar(u"SELECT 1 FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
                                   " COD_LSTPRC = ?"_s,
                                   {e.codEmp, lista})
                             .isNull();
    if (existe && !ListaPrecoVigente(db, e.codEmp, lista))
        return {u"Lista de Preços "_s + lista +
                    u" está vencida ou inativa!\rOperação cancelada."_s,
                u"COD_LISTA_PRECO"_s};
    return {};
}

} // namespace

RecusaLojaB2B GravaLojaB2B(db::Database &db, EdicaoLojaB2B &e)
{
    // Has to come before linha is used below; being static, it is constructed on the first save
    // only.
    static const Marcas marcas;
    const bool novo = e.idParametro == 0;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, e.codEmp, user.userCode, u"Principal"_s, kMenuB2B, kItemB2BParametros,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    // The stored value is tested for emptiness and goes no further. A new store has none, so
    // verificaCampos will demand a typed token.
    const bool temToken =
        !novo && !db.scalar(u"SELECT API_TOKEN FROM B2B_PRESTASHOP_PARAMETROS WHERE COD_EMP = ?"
                            " AND ID_PARAMETRO = ?"_s,
                            {e.codEmp, e.idParametro})
                      .toString()
                      .isEmpty();
    RecusaLojaB2B recusa = verificaCampos(e, temToken);
    if (!recusa.aceita())
        return recusa;
    // verificaCampos has already established that this text is a number.
    const int idLoja = e.idLoja.trimmed().toInt();
    // Sealed before the transaction: a workstation without the key writes nothing.
    const QString selado = e.tokenDigitado.trimmed().isEmpty()
                               ? QString()
                               : db::sealCredential(db, e.tokenDigitado.trimmed());
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        recusa = verificaBanco(db, e, idLoja);
        if (!recusa.aceita())
            return;
        // One server time is used for the whole attempt, so the row's stamp and its audit record
        // carry the same moment.
        const QDateTime agora = db::DataHoraServidor(db);
        const auto sn = [](bool b) { return b ? u"S"_s : u"N"_s; };
        // These 14 values follow the order of the 14 names in `colunas` below, and both statements
        // rely on that match. A new column must be added at the same position in both, with one
        // more placeholder in the INSERT.
        const QVariantList campos{e.nomeLoja.trimmed(), sn(e.ativo), e.apiUrl.trimmed(),
                                  e.codListaPreco.trimmed(), e.codTipoMovto,
                                  sn(e.calculaFrete), sn(e.referenciaCliente),
                                  sn(e.referenciaProduto), nuloSeVazio(e.statusParaImportacao),
                                  nuloSeVazio(e.statusImportado), nuloSeVazio(e.statusAberto),
                                  nuloSeVazio(e.statusProcesso), nuloSeVazio(e.statusFinalizado),
                                  nuloSeVazio(e.statusCancelado)};
        const QString colunas =
            u"NOME_LOJA, ATIVO, API_URL, COD_LISTA_PRECO, COD_TIPO_MOVTO_PDR,"
            " CALC_FRETE_IMPORT_PD, UTILIZA_REFERENCIA_CLIENTE, UTILIZA_REFERENCIA_PRODUTO,"
            " ID_STATUS_BEF_IMPORT_PD, ID_STATUS_AFT_IMPORT_PD, ID_STATUS_ABERTO_PD,"
            " ID_STATUS_PROC_PD, ID_STATUS_FINALIZ_PD, ID_STATUS_CANC_PD"_s;
        if (novo) {
            db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS ("_s + colunas +
                        u", API_TOKEN, COD_EMP, COD_DIV, ID_LOJA, CADASTRO_DATA,"
                        " CADASTRO_COD_USER, CADASTRO_NOME_USER) VALUES (?, ?, ?, ?, ?, ?, ?,"
                        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    campos + QVariantList{selado, e.codEmp, e.codDiv, idLoja, agora,
                                          user.userCode, user.name.left(40)});
            // The id is not part of the INSERT, so it is read back through branch and store id,
            // the pair that verificaBanco has just found unused.
            e.idParametro = db.scalar(u"SELECT ID_PARAMETRO FROM B2B_PRESTASHOP_PARAMETROS"
                                      " WHERE COD_EMP = ? AND COD_DIV = ? AND ID_LOJA = ?"_s,
                                      {e.codEmp, e.codDiv, idLoja})
                                .toInt();
            // A new store ends here: its creation stamp is in the row itself, and no audit record
            // is written.
            tx.commit();
            return;
        }
        // Must be read before the UPDATE, otherwise both images would hold the new values.
        const auto antes = linha(db, e.codEmp, e.idParametro);
        // Turns the column list into assignments: "NOME_LOJA, ATIVO" becomes "NOME_LOJA = ?,
        // ATIVO", and the last column gets its " = ?" from the text appended after it. This works
        // only while `colunas` holds plain names with commas between them.
        QString sets = colunas;
        sets.replace(u","_s, u" = ?,"_s);
        db.exec(u"UPDATE B2B_PRESTASHOP_PARAMETROS SET "_s + sets +
                    u" = ?, ALTERACAO_DATA = ?, ALTERACAO_COD_USER = ?,"
                    " ALTERACAO_NOME_USER = ? WHERE COD_EMP = ? AND ID_PARAMETRO = ?"_s,
                campos + QVariantList{agora, user.userCode, user.name.left(40), e.codEmp,
                                      e.idParametro});
        // Kept apart from the main UPDATE so that a blank token field leaves the stored token as
        // it is.
        if (!selado.isEmpty())
            db.exec(u"UPDATE B2B_PRESTASHOP_PARAMETROS SET API_TOKEN = ? WHERE COD_EMP = ? AND"
                    " ID_PARAMETRO = ?"_s,
                    {selado, e.codEmp, e.idParametro});
        // Read after both updates and before the commit, so the images show the final row, and the
        // audit record shares the transaction with the change it describes.
        const auto depois = linha(db, e.codEmp, e.idParametro);
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, user.name, u"SALVAR"_s, agora,
                                       imagem(antes, depois, true), imagem(antes, depois, false));
        tx.commit();
    });
    return recusa;
}

// Either source is enough, and the view is queried only when no product is found. Product rows
// whose ID_PRODUTO is still null do not count as exchanged data.
bool LojaB2BTemDadosIntegrados(db::Database &db, int company, int branch, int store)
{
    const QVariantList chave{company, branch, store};
    return !db.scalar(u"SELECT 1 FROM B2B_PRESTASHOP_INTEGRACAO_PRODUTOS WHERE COD_EMP = ? AND"
                      " COD_DIV = ? AND ID_LOJA = ? AND ID_PRODUTO IS NOT NULL"_s,
                      chave)
                .isNull() ||
           !db.scalar(u"SELECT 1 FROM VW_B2B_DIV_LOJA_INTEGRACAO_EXISTENTE WHERE COD_EMP = ? AND"
                      " COD_DIV = ? AND ID_LOJA = ?"_s,
                      chave)
                .isNull();
}

QString TokenLojaB2B(db::Database &db, int company, int idParametro)
{
    // A missing row and a row without a token both end in an empty result, so the caller cannot
    // tell them apart.
    const QString guardado =
        db.scalar(u"SELECT API_TOKEN FROM B2B_PRESTASHOP_PARAMETROS WHERE COD_EMP = ? AND"
                  " ID_PARAMETRO = ?"_s,
                  {company, idParametro})
            .toString();
    if (guardado.isEmpty())
        return {};
    // The callback lets revealCredential write a sealed form back to the same row. Reading a token
    // can therefore update the table, and no transaction is opened here for it.
    return db::revealCredential(db, guardado, [&](const QString &selado) {
        db.exec(u"UPDATE B2B_PRESTASHOP_PARAMETROS SET API_TOKEN = ? WHERE COD_EMP = ? AND"
                " ID_PARAMETRO = ?"_s,
                {selado, company, idParametro});
    });
}

} // namespace tarvo::sales
