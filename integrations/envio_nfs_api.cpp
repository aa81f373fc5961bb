/*
 * Sends the invoices of web orders through a relay that takes each request from the database. A
 * request is a URL row and its field rows under one id; the post itself carries only that id in
 * the address and a small fixed body. EnviaNfsApi takes the invoices in turn: it claims one,
 * writes its request, posts, and closes the claim by the HTTP status, authorising once per pass
 * when the relay answers 401. TRANSMITE_PED in NF_ENVIO_API is the state shared between
 * workstations: 0 not sent, 1 sent, 2 problem, 3 claimed. Claim, request and closing are separate
 * transactions, so none stays open during a post.
 */
#include "integrations/envio_nfs_api.h"

#include "framework/app/audit_log.h"
#include "framework/app/job_runner.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/http_client.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "integrations/tracking_routines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSqlQuery>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// A claim older than this was left by a workstation that stopped mid-way: it may be taken again.
constexpr int kPosseExpiraSegundos = 30 * 60;

// Marks the SENHA column as secret on construction. GravaAutorizacaoApi holds it as a local
// static, so the marking happens once, before that function first writes the column.
struct Marcas {
    Marcas() { app::marcaColunaSecreta(u"SENHA"_s); }
};

// A null that still carries its type, for binding as SQL NULL.
QVariant nulo(QMetaType::Type t)
{
    return QVariant(QMetaType(t));
}

QString parametro(db::Database &db, int emp, const QString &nome)
{
    return PRC_INTEGRADORES_SOLICITA_PARAMETRO(db, emp, nome, 0, kOrigemEcommerceApi)
        .PARAMETRO_OUTPUT;
}

// The posted body holds a single field naming the place of the request. No invoice data goes in
// it; that is in the request's rows.
QByteArray corpo(const char *local)
{
    return QJsonDocument(QJsonObject{{u"LOCAL_SOLICITACAO"_s, QString::fromLatin1(local)}})
        .toJson(QJsonDocument::Compact);
}

// The id is appended with no separator, so the configured base must already end where the number
// belongs: a base ending in "id=" and request 57 end in "id=57".
QUrl enderecoRelay(const QString &padrao, int id)
{
    return QUrl(padrao + QString::number(id));
}

// Claims the invoice for this pass when its state is still the one the list read (a fresh
// claim of another workstation, or a state changed since, leaves it alone). Returns the state
// to give back when nothing is recorded.
std::optional<int> reivindica(db::Database &db, int emp, const NfEnvioApi &nf, int estadoLido)
{
    // Empty means the invoice was not claimed and the caller must leave it alone.
    std::optional<int> anterior;
    db::runWithRetries(db, [&] {
        // A retry starts from no claim, so a value from an earlier try cannot survive.
        anterior.reset();
        db::Transaction tx(db);
        // The lock is on the invoice because the NF_ENVIO_API row may not exist yet and could not
        // be locked. Without it two workstations could both find no state and both insert a claim.
        QSqlQuery nota = db::lockRows(db,
                                      u"SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ? AND"
                                      " COD_DIV = ? AND COD_LANC = ?"_s,
                                      {emp, nf.codDiv, nf.codLanc});
        if (!nota.next())
            return;
        QSqlQuery s = db.exec(u"SELECT TRANSMITE_PED, DT_ENVIO FROM NF_ENVIO_API WHERE"
                              " COD_EMP = ? AND COD_DIV = ? AND COD_PED = ?"_s,
                              {emp, nf.codDiv, nf.codPed});
        const bool existe = s.next();
        // A missing row is state 0, the same reading the search makes with COALESCE.
        int estado = existe ? s.value(0).toInt() : 0;
        const QDateTime agora = db.serverDateTime();
        // A claim 29 minutes old (1740 s, under 1800) is respected; at 1800 s, or with no valid
        // time, it counts as not sent and may be taken.
        if (estado == 3) {
            const QDateTime desde = s.value(1).toDateTime();
            if (desde.isValid() && desde.secsTo(agora) < kPosseExpiraSegundos)
                return;
            estado = 0;
        }
        // A claim the list read counts as not sent, as in the search.
        if (estado != (estadoLido == 3 ? 0 : estadoLido))
            return;
        if (existe)
            db.exec(u"UPDATE NF_ENVIO_API SET TRANSMITE_PED = 3, DT_ENVIO = ? WHERE COD_EMP = ?"
                    " AND COD_DIV = ? AND COD_PED = ?"_s,
                    {agora, emp, nf.codDiv, nf.codPed});
        else
            db.exec(u"INSERT INTO NF_ENVIO_API (COD_EMP, COD_DIV, COD_PED, TRANSMITE_PED,"
                    " DT_ENVIO) VALUES (?, ?, ?, 3, ?)"_s,
                    {emp, nf.codDiv, nf.codPed, agora});
        // The claim is committed before the caller learns of it, so a failed commit does not
        // report an invoice as held.
        tx.commit();
        // An expired claim yields 0, not 3, so giving the state back cannot leave the invoice
        // claimed again.
        anterior = estado;
    });
    return anterior;
}

// Ends this pass's claim with the state; the update names the claim, so nothing else's state
// is overwritten.
void encerra(db::Database &db, int emp, const NfEnvioApi &nf, int estado)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The state is 1, 2 or the one reivindica returned. DT_ENVIO is the start time while the
        // claim lasts and becomes the closing time here.
        db.exec(u"UPDATE NF_ENVIO_API SET TRANSMITE_PED = ?, DT_ENVIO = ? WHERE COD_EMP = ? AND"
                " COD_DIV = ? AND COD_PED = ? AND TRANSMITE_PED = 3"_s,
                {estado, db.serverDateTime(), emp, nf.codDiv, nf.codPed});
        tx.commit();
    });
}

// The first is the relay's own address, called from here; the other two are written into the
// request rows as the addresses the requests are meant for.
struct Enderecos {
    QString padrao, pedido, auth;
};

// The invoice's request, written in one transaction; its id.
int escreveRequisicao(db::Database &db, int emp, const NfEnvioApi &nf, const Enderecos &e)
{
    int id = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const int o = kOrigemEcommerceApi;
        // Each try and each resend takes its own id, so fields of two requests do not mix.
        id = PRC_GET_WEB_API_EXTERNA(db, emp, o);
        // The order number closes the address. The two flags are SOLICITA_TOKEN and ENVIA_TOKEN;
        // the authorisation request writes them the other way round.
        PRC_INSERE_WEB_API_EXTERNA_URL(db, emp, o, id, e.pedido + u'/' + QString::number(nf.codPed),
                                       u"S"_s, u"N"_s);
        const auto t = TipoCampoApi::Texto;
        const auto n = TipoCampoApi::Numero;
        // The invoice's own fields, at level 1. All values are stored as text, and the type beside
        // each decides whether CorpoRequisicaoApi gives a JSON number or a string: COD_PED is a
        // number, while NF is a string.
        const std::pair<QString, std::pair<QString, TipoCampoApi>> campos[] = {
            {u"COD_PED"_s, {QString::number(nf.codPed), n}},
            {u"NF"_s, {QString::number(nf.nf), t}},
            {u"NFE_CHAVE"_s, {nf.chave, t}},
            {u"SERIE"_s, {nf.serie, t}},
            {u"DATA_FATURAMENTO"_s, {nf.emissao.toString(u"yyyy-MM-dd"_s), t}},
            {u"COD_DIV"_s, {QString::number(nf.codDiv), n}},
            {u"VLR_NF"_s, {NumeroApi(nf.vrNf), n}},
            {u"VLR_PRODUTOS"_s, {NumeroApi(nf.vrProdutos), n}},
            {u"VLR_FRETE"_s, {NumeroApi(nf.vrFrete), n}},
            {u"PESO_BRUTO"_s, {NumeroApi(nf.pesoBruto), n}},
            {u"PESO_LIQ"_s, {NumeroApi(nf.pesoLiq), n}}};
        for (const auto &[campo, valor] : campos)
            PRC_INSERE_WEB_API_EXTERNA(db, emp, o, id, campo, valor.first, valor.second, 1, {}, 0);
        // Read in the same transaction, so the invoice's fields and its items are committed
        // together or not at all.
        const db::RowSet itens = PRC_ENVIA_NFS_ITEM_API(db, emp, nf.codDiv, nf.codLanc);
        for (qsizetype i = 0; i < itens.size(); ++i) {
            // The row's position, from 0, ties the fields of one item together: the fields written
            // with sub 1 form the second object of ITENS.
            const int sub = int(i);
            const auto campo = [&](const QString &nome, const QString &valor, TipoCampoApi tipo) {
                PRC_INSERE_WEB_API_EXTERNA(db, emp, o, id, nome, valor, tipo, 2, u"ITENS"_s, sub);
            };
            // These names become the JSON keys exactly as written, mixed case included, while the
            // names passed to itens.value are the query's columns.
            campo(u"COD_PROD"_s, itens.value(i, u"COD_PROD"_s).toString(), t);
            campo(u"qtd"_s, NumeroApi(itens.value(i, u"QTD"_s)), n);
            campo(u"vR_UNIT"_s, NumeroApi(itens.value(i, u"VR_UNIT"_s)), n);
            campo(u"vR_TOTAL"_s, NumeroApi(itens.value(i, u"VR_TOTAL"_s)), n);
            campo(u"vR_FRETE"_s, NumeroApi(itens.value(i, u"VR_FRETE"_s)), n);
        }
        tx.commit();
    });
    return id;
}

// Removes a request's fields and address together. It serves the authorisation, whose fields
// include the password; the invoices' requests stay in the tables.
void apagaRequisicao(db::Database &db, int emp, int id)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QVariantList chave{emp, kOrigemEcommerceApi, id};
        db.exec(u"DELETE FROM WEB_API_EXTERNA_CAMPO WHERE COD_EMP = ? AND COD_ORIGEM = ? AND"
                " ID = ?"_s,
                chave);
        db.exec(u"DELETE FROM WEB_API_EXTERNA_URL WHERE COD_EMP = ? AND COD_ORIGEM = ? AND"
                " ID = ?"_s,
                chave);
        tx.commit();
    });
}

// The relay's authorisation: the credentials live in the store only while the relay reads them.
bool autoriza(db::Database &db, RelayEcommerce &relay, int emp, const Enderecos &e)
{
    QSqlQuery q = db.exec(u"SELECT USUARIO, SENHA FROM WEB_API_EXTERNA_AUTH WHERE COD_EMP = ?"
                          " AND COD_ORIGEM = ?"_s,
                          {emp, kOrigemEcommerceApi});
    // Without a row or a stored password the answer is false and the relay is not called; the
    // caller reports it as a failed authorisation.
    if (!q.next() || q.value(1).toString().isEmpty())
        return false;
    const QString usuario = q.value(0).toString();
    const QString selada = q.value(1).toString();
    // Ends the read before the transaction below starts writing.
    q.finish();
    // SENHA holds the sealed text written by GravaAutorizacaoApi; it is opened here because the
    // request must carry the password itself.
    const QString senha = db::revealCredential(db, selada, [](const QString &) {});
    int id = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const int o = kOrigemEcommerceApi;
        id = PRC_GET_WEB_API_EXTERNA(db, emp, o);
        PRC_INSERE_WEB_API_EXTERNA_URL(db, emp, o, id, e.auth, u"N"_s, u"S"_s);
        PRC_INSERE_WEB_API_EXTERNA(db, emp, o, id, u"username"_s, usuario, TipoCampoApi::Texto,
                                   1, {}, 0);
        PRC_INSERE_WEB_API_EXTERNA(db, emp, o, id, u"password"_s, senha, TipoCampoApi::Texto, 1,
                                   {}, 0);
        tx.commit();
    });
    long status = 0;
    // The request is removed whether the post returns or throws, and only then is the error passed
    // on. Without the catch, a failed connection would leave the password's row behind.
    try {
        status = relay.posta(enderecoRelay(e.padrao, id), corpo("ENVIO DUZOR AUTORIZACAO"));
    } catch (...) {
        apagaRequisicao(db, emp, id);
        throw;
    }
    apagaRequisicao(db, emp, id);
    return status == 200;
}

} // namespace

// Lists the invoices of the company's web orders that are not cancelled, one row per order. Search
// type 1 asks for those sent and 2 for those with a problem; any other value gives the rest,
// claimed ones and those without a state row included, and reivindica later sorts out which are
// still held. Filters left at zero, empty or invalid are not applied.
db::RowSet PRC_ENVIA_NFS_API(db::Database &db, const PRC_ENVIA_NFS_API_Args &a)
{
    // The inner joins demand an order that has an invoice. The LEFT JOINs keep the invoice when
    // the customer, the sending state or the payment information is missing.
    QString sql =
        u"SELECT N.COD_LANC, N.NF, C.RAZAO_SOCIAL, N.DT_EMISSAO, N.VR_NF, P.COD_PED,"
        " COALESCE(E.TRANSMITE_PED, 0) AS TRANSMITE_PED, N.NFE_CHAVEACESSO, N.SERIE, N.COD_DIV,"
        " N.VR_PRODUTOS, N.PESO_BRUTO, N.PESO_LIQ, I.TIPO_PGTO AS INFO_PAGTO, N.VR_FRETE"
        " FROM PV_PEDIDO_VINC_WEBP W"
        " JOIN NF_PEDIDO P ON P.COD_EMP = W.COD_EMP AND P.COD_PED = W.COD_PED"
        " JOIN NF_LANC N ON N.COD_EMP = P.COD_EMP AND N.COD_DIV = P.COD_DIV"
        " AND N.COD_LANC = P.COD_LANC"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
        " LEFT JOIN NF_ENVIO_API E ON E.COD_EMP = P.COD_EMP AND E.COD_DIV = P.COD_DIV"
        " AND E.COD_PED = P.COD_PED"
        " LEFT JOIN INFRACOMMERCE_PEDIDO I ON I.COD_EMP = W.COD_EMP AND I.COD_PED = W.COD_PED"
        " WHERE W.COD_EMP = ? AND W.ORIGEM_PEDIDO = ? AND N.DT_CANC IS NULL"_s;
    QVariantList params{a.PCOD_EMP, kOrigemEcommerceApi};
    // The branch and customer only filter: the web orders of the company lead (with the branch
    // as a key SQLite would read every invoice link of the branch).
    if (a.PCOD_DIV) {
        // The unary plus leaves the value as it is but stops SQLite from using an index on the
        // column.
        sql += u" AND +N.COD_DIV = ?"_s;
        params << *a.PCOD_DIV;
    }
    if (a.PDTINICIO.isValid()) {
        sql += u" AND N.DT_EMISSAO >= ?"_s;
        params << a.PDTINICIO.startOfDay();
    }
    // The last day is included whole by comparing with the start of the next: an end of 31 January
    // becomes "before 1 February 00:00", so an invoice issued at 18:00 on the 31st is found.
    if (a.PDTFIM.isValid()) {
        sql += u" AND N.DT_EMISSAO < ?"_s;
        params << a.PDTFIM.addDays(1).startOfDay();
    }
    if (a.PCLIENTE > 0) {
        sql += u" AND +N.COD_CLI = ?"_s;
        params << a.PCLIENTE;
    }
    // The two ends of the order range work separately, so either may stay open.
    if (a.PCOD_PED_INI > 0) {
        sql += u" AND W.COD_PED >= ?"_s;
        params << a.PCOD_PED_INI;
    }
    if (a.PCOD_PED_FIN > 0) {
        sql += u" AND W.COD_PED <= ?"_s;
        params << a.PCOD_PED_FIN;
    }
    // A claim of a workstation that stopped counts as not sent.
    sql += a.PTIPO_PESQUISA == 1   ? u" AND E.TRANSMITE_PED = 1"_s
           : a.PTIPO_PESQUISA == 2 ? u" AND E.TRANSMITE_PED = 2"_s
                                   : u" AND COALESCE(E.TRANSMITE_PED, 0) NOT IN (1, 2)"_s;
    // Branch and entry code settle ties between equal dates and numbers, so the order is the same
    // at each search.
    sql += u" ORDER BY N.DT_EMISSAO, N.NF, N.COD_DIV, N.COD_LANC"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

// The order by ITEM matters: escreveRequisicao numbers the items by their position in this result.
db::RowSet PRC_ENVIA_NFS_ITEM_API(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC)
{
    QSqlQuery q = db.exec(u"SELECT I.COD_LANC, N.NF, I.PRODUTO AS COD_PROD, I.QTD, I.VR_UNIT,"
                          " I.VR_TOTAL, I.VR_FRETE FROM NF_LANC_ITEM I JOIN NF_LANC N ON"
                          " N.COD_EMP = I.COD_EMP AND N.COD_DIV = I.COD_DIV AND"
                          " N.COD_LANC = I.COD_LANC WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND"
                          " I.COD_LANC = ? ORDER BY I.ITEM"_s,
                          {PCOD_EMP, PCOD_DIV, PCOD_LANC});
    return db::RowSet::fromQuery(q);
}

// Numbers run separately per company and origin, under a key such as "3|5". The bar keeps 1 and 12
// apart from 11 and 2, which would otherwise both read "112".
int PRC_GET_WEB_API_EXTERNA(db::Database &db, int PEMPCOD, int PCOD_ORIGEM)
{
    return int(db::nextCounterValue(db, u"WEB_API_EXTERNA"_s,
                                    QString::number(PEMPCOD) + u'|' +
                                        QString::number(PCOD_ORIGEM)));
}

void PRC_INSERE_WEB_API_EXTERNA_URL(db::Database &db, int PCOD_EMP, int PCOD_ORIGEM, int PID,
                                    const QString &URL, const QString &SOLICITA_TOKEN,
                                    const QString &ENVIA_TOKEN)
{
    // Refused rather than cut, since a shortened address would lead elsewhere. During a pass this
    // error closes the invoice with state 2.
    if (URL.size() > 200)
        throw Error(u"O endereço da requisição aceita no máximo 200 caracteres: %1."_s.arg(URL));
    db.exec(u"INSERT INTO WEB_API_EXTERNA_URL (COD_EMP, COD_ORIGEM, ID, URL, SOLICITA_TOKEN,"
            " ENVIA_TOKEN, DT_CADASTRO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {PCOD_EMP, PCOD_ORIGEM, PID, URL, SOLICITA_TOKEN.left(1), ENVIA_TOKEN.left(1),
             db.serverDateTime()});
}

void PRC_INSERE_WEB_API_EXTERNA(db::Database &db, int PCOD_EMP, int PCOD_ORIGEM, int PID,
                                const QString &PCAMPO, const QString &PVALOR, TipoCampoApi tipo,
                                int PNIVEL, const QString &PNOME_NIVEL, int PSUBNIVEL)
{
    // The message names the field but not its value, which may be the password.
    if (PCAMPO.size() > 100 || PVALOR.size() > 100)
        throw Error(u"O campo %1 da requisição aceita no máximo 100 caracteres."_s.arg(PCAMPO));
    const QVariantList chave{PCOD_EMP, PCOD_ORIGEM, PID};
    // SEQ starts at 1 and grows by one within the request; CorpoRequisicaoApi reads the fields
    // back in this order. Largest plus one holds because a request is filled by one writer, under
    // an id just drawn for it.
    const int seq = db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) + 1 FROM WEB_API_EXTERNA_CAMPO"
                              " WHERE COD_EMP = ? AND COD_ORIGEM = ? AND ID = ?"_s,
                              chave)
                        .toInt();
    db.exec(u"INSERT INTO WEB_API_EXTERNA_CAMPO (COD_EMP, COD_ORIGEM, ID, SEQ, CAMPO, VALOR, TIPO,"
            " NIVEL, NOME_NIVEL, SUBNIVEL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            chave + QVariantList{seq, PCAMPO, PVALOR,
                                 tipo == TipoCampoApi::Numero ? u"N"_s : u"T"_s, PNIVEL,
                                 PNOME_NIVEL.isEmpty() ? nulo(QMetaType::QString)
                                                       : QVariant(PNOME_NIVEL),
                                 PSUBNIVEL});
}

// Sets the state whatever it was, creating the row if needed, whereas encerra touches only a
// claimed row. The values must follow the column list: the three keys, then state and time.
void PRC_ATUALIZA_NFS_API(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_PED,
                          int PTRANSMITE_PED)
{
    const QStringList chave{u"COD_EMP"_s, u"COD_DIV"_s, u"COD_PED"_s};
    db.exec(db.dialect().upsertSql(u"NF_ENVIO_API"_s, chave,
                                   chave + QStringList{u"TRANSMITE_PED"_s, u"DT_ENVIO"_s}),
            {PCOD_EMP, PCOD_DIV, PCOD_PED, PTRANSMITE_PED, db.serverDateTime()});
}

// Rebuilds the JSON body from the stored rows. COD_PED "10" (number, level 1) with COD_PROD "A"
// and qtd "2" (level 2, ITENS, 0) gives {"COD_PED":10,"ITENS":[{"COD_PROD":"A","qtd":2}]}.
QJsonObject CorpoRequisicaoApi(db::Database &db, int codEmp, int codOrigem, int id)
{
    QSqlQuery q = db.exec(u"SELECT CAMPO, VALOR, TIPO, NIVEL, NOME_NIVEL, SUBNIVEL FROM"
                          " WEB_API_EXTERNA_CAMPO WHERE COD_EMP = ? AND COD_ORIGEM = ? AND"
                          " ID = ? ORDER BY SEQ"_s,
                          {codEmp, codOrigem, id});
    QJsonObject corpo;
    // List name, then SUBNIVEL, then the item being filled. The map sorts the integer keys, so
    // item 2 comes before item 10.
    QMap<QString, QMap<int, QJsonObject>> listas;
    while (q.next()) {
        const QString valor = q.value(1).toString();
        const QJsonValue v = q.value(2).toString() == QLatin1String("N")
                                 ? QJsonValue(valor.toDouble())
                                 : QJsonValue(valor);
        if (q.value(3).toInt() == 1)
            corpo.insert(q.value(0).toString(), v);
        else
            listas[q.value(4).toString()][q.value(5).toInt()].insert(q.value(0).toString(), v);
    }
    // Only the order of the SUBNIVEL numbers reaches the array: a gap in them closes up.
    for (auto l = listas.cbegin(); l != listas.cend(); ++l) {
        QJsonArray itens;
        for (const QJsonObject &item : l.value())
            itens.append(item);
        corpo.insert(l.key(), itens);
    }
    return corpo;
}

// Gives a number as text with a decimal point and no idle zeros: "10,50" becomes "10.5", "3,00"
// becomes "3", and null or empty becomes "0".
QString NumeroApi(const QVariant &valor)
{
    if (valor.isNull())
        return u"0"_s;
    QString t = valor.toString().trimmed();
    t.replace(u',', u'.');
    // Zeros are cut only after a decimal point, or "100" would become "1". A value with an
    // exponent is left alone because its last zeros belong to the exponent, as in 1.5e10.
    if (t.contains(u'.') && !t.contains(u'e') && !t.contains(u'E')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t.isEmpty() ? u"0"_s : t;
}

// Stores the relay's user and password for the company, for administrators only. An empty password
// means "keep the stored one", so the user name can be changed alone.
void GravaAutorizacaoApi(db::Database &db, int codEmp, const QString &usuario,
                         const QString &senhaDigitada)
{
    static const Marcas marcas;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeAdministrador(db, codEmp, user.userCode);
    if (usuario.trimmed().size() > 100)
        throw Error(u"O campo Usuário aceita no máximo 100 caracteres."_s);
    // Sealed once, outside the retried block, so each try writes the same text.
    const QString selado =
        senhaDigitada.isEmpty() ? QString() : db::sealCredential(db, senhaDigitada);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QVariantList chave{codEmp, kOrigemEcommerceApi};
        // Makes sure the row exists, so that the updates below serve both a first entry and a
        // change.
        if (db.scalar(u"SELECT 1 FROM WEB_API_EXTERNA_AUTH WHERE COD_EMP = ? AND COD_ORIGEM = ?"_s,
                      chave)
                .isNull())
            db.exec(u"INSERT INTO WEB_API_EXTERNA_AUTH (COD_EMP, COD_ORIGEM) VALUES (?, ?)"_s,
                    chave);
        db.exec(u"UPDATE WEB_API_EXTERNA_AUTH SET USUARIO = ? WHERE COD_EMP = ? AND"
                " COD_ORIGEM = ?"_s,
                QVariantList{usuario.trimmed()} + chave);
        if (!selado.isEmpty())
            db.exec(u"UPDATE WEB_API_EXTERNA_AUTH SET SENHA = ? WHERE COD_EMP = ? AND"
                    " COD_ORIGEM = ?"_s,
                    QVariantList{selado} + chave);
        tx.commit();
    });
}

// Returns just the user name, empty when nothing is registered; the password is not read.
QString UsuarioAutorizacaoApi(db::Database &db, int codEmp)
{
    return db.scalar(u"SELECT USUARIO FROM WEB_API_EXTERNA_AUTH WHERE COD_EMP = ? AND"
                     " COD_ORIGEM = ?"_s,
                     {codEmp, kOrigemEcommerceApi})
        .toString();
}

long RelayEcommerceHttp::posta(const QUrl &url, const QByteArray &json)
{
    HttpGetOptions opcoes;
    // The partner's relay expects this agent.
    opcoes.userAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";
    // Only the status is handed back, as the whole decision in EnviaNfsApi rests on it; the
    // response's text is dropped.
    return httpPost(url, json, "application/json", opcoes).status;
}

// Takes one row of PRC_ENVIA_NFS_API, by column name. The money values stay variants so that a
// null reaches NumeroApi and becomes "0" there. The state is kept as the list read it, for
// reivindica to compare with the current one.
NfEnvioApi NfEnvioApi::daLinha(const db::RowSet &r, qsizetype i)
{
    NfEnvioApi nf;
    nf.codDiv = r.value(i, u"COD_DIV"_s).toInt();
    nf.codLanc = r.value(i, u"COD_LANC"_s).toInt();
    nf.codPed = r.value(i, u"COD_PED"_s).toInt();
    nf.nf = r.value(i, u"NF"_s).toInt();
    nf.chave = r.value(i, u"NFE_CHAVEACESSO"_s).toString();
    nf.serie = r.value(i, u"SERIE"_s).toString();
    nf.emissao = r.value(i, u"DT_EMISSAO"_s).toDateTime().date();
    nf.vrNf = r.value(i, u"VR_NF"_s);
    nf.vrProdutos = r.value(i, u"VR_PRODUTOS"_s);
    nf.vrFrete = r.value(i, u"VR_FRETE"_s);
    nf.pesoBruto = r.value(i, u"PESO_BRUTO"_s).toString();
    nf.pesoLiq = r.value(i, u"PESO_LIQ"_s).toString();
    nf.estadoLido = r.value(i, u"TRANSMITE_PED"_s).toInt();
    return nf;
}

QString ResumoEnvioApi::texto() const
{
    QString t = u"Enviadas: %1. Com problema no envio: %2. Sem resposta do servidor: %3."_s
                    .arg(enviadas)
                    .arg(comFalha)
                    .arg(semResposta);
    // The last two parts appear only when there is something to tell, the reason on a line of its
    // own after a carriage return.
    if (jaEmEnvio > 0)
        t += u" Já enviadas ou em envio por outra estação: %1."_s.arg(jaEmEnvio);
    if (!motivo.isEmpty())
        t += u"\r"_s + motivo;
    return t;
}

// Sends the invoices in order and returns the counts. An invoice whose request cannot be written,
// or that the relay refuses with 400 or 500, gets state 2 and the pass goes on. An Error from a
// post or from the authorisation, or a second 401, stops the pass with interrompido and a reason.
// In the other outcomes the invoice gets back the state it had before the claim.
ResumoEnvioApi EnviaNfsApi(db::Database &db, RelayEcommerce &relay, int codEmp,
                           const QList<NfEnvioApi> &nfs, jobs::JobControl &control,
                           const AvisoEnvioApi &aviso)
{
    // Tells the job's status line and, when one was given, the caller's callback. The line is the
    // invoice's index in the list; state 0 means still under way.
    const auto avisa = [&](const QString &texto, bool ok, int linha, int estado) {
        control.setStatus(texto);
        if (aviso)
            aviso(texto, ok, linha, estado);
    };
    ResumoEnvioApi resumo;
    const Enderecos e{parametro(db, codEmp, u"URL_PADRAO"_s),
                      parametro(db, codEmp, u"URL_ENVIO_PEDIDO"_s),
                      parametro(db, codEmp, u"URL_AUTH"_s)};
    // Tested before any claim, so a missing configuration changes no invoice's state.
    if (e.padrao.isEmpty()) {
        resumo.interrompido = true;
        resumo.motivo = u"O endereço do serviço de envio (URL_PADRAO) não está configurado."_s;
        return resumo;
    }
    control.setMaximum(int(nfs.size()));
    // Holds for the whole pass, not per invoice: one authorisation is tried and no more.
    bool autorizou = false;
    for (int i = 0; i < nfs.size(); ++i) {
        // Cancelling is looked at between invoices, when this pass holds no claim.
        control.checkCancel();
        const NfEnvioApi &nf = nfs[i];
        const QString pedido = QString::number(nf.codPed);
        const std::optional<int> anterior = reivindica(db, codEmp, nf, nf.estadoLido);
        // Held by another workstation, or changed since the list was read; it is counted and
        // skipped without a notice.
        if (!anterior) {
            ++resumo.jaEmEnvio;
            control.advance();
            continue;
        }
        avisa(u"Enviando pedido "_s + pedido, true, i, 0);
        // Runs at most twice for an invoice: the second turn comes only after a 401 followed by a
        // successful authorisation, and writes a new request.
        for (;;) {
            int id = 0;
            try {
                id = escreveRequisicao(db, codEmp, nf, e);
            } catch (const Error &) {
                // Nothing incomplete is posted.
                encerra(db, codEmp, nf, 2);
                ++resumo.comFalha;
                avisa(u"Problema no envio do pedido "_s + pedido, false, i, 2);
                break;
            }
            long status = 0;
            try {
                status = relay.posta(enderecoRelay(e.padrao, id), corpo("DUZOR"));
            } catch (const Error &erro) {
                // A post that raises an error says nothing about this invoice, so its state goes
                // back; the pass ends, as the next posts would use the same relay.
                encerra(db, codEmp, nf, *anterior);
                resumo.interrompido = true;
                resumo.motivo = u"Envio interrompido no pedido %1: %2"_s.arg(pedido,
                                                                            erro.message());
                return resumo;
            }
            if (status == 200) {
                encerra(db, codEmp, nf, 1);
                ++resumo.enviadas;
                avisa(u"Pedido "_s + pedido + u" enviado."_s, true, i, 1);
                break;
            }
            if (status == 400 || status == 500) {
                encerra(db, codEmp, nf, 2);
                ++resumo.comFalha;
                avisa(u"Problema no envio do pedido "_s + pedido, false, i, 2);
                break;
            }
            // Any other answer, such as 404 or 503, settles nothing: the state goes back, so the
            // invoice can be sent later, and the pass moves on.
            if (status != 401) {
                encerra(db, codEmp, nf, *anterior);
                ++resumo.semResposta;
                break;
            }
            // Already authorised in this pass and refused again: asking once more could repeat
            // without end.
            if (autorizou) {
                encerra(db, codEmp, nf, *anterior);
                resumo.interrompido = true;
                resumo.motivo = u"O servidor pediu nova autorização no pedido %1; envio"
                                " interrompido."_s.arg(pedido);
                return resumo;
            }
            // Set before the attempt, so a failed one also uses up the pass's only chance.
            autorizou = true;
            avisa(u"Solicitando autorização ao servidor. Aguarde."_s, false, i, 0);
            bool autorizado = false;
            try {
                autorizado = autoriza(db, relay, codEmp, e);
            } catch (const Error &erro) {
                encerra(db, codEmp, nf, *anterior);
                resumo.interrompido = true;
                resumo.motivo = u"Envio interrompido no pedido %1: %2"_s.arg(pedido,
                                                                            erro.message());
                return resumo;
            }
            // The relay refused the credentials or none are stored. The pass still tries the next
            // invoice, but another 401 there finds autorizou set and ends it, with that reason in
            // place of this one.
            if (!autorizado) {
                encerra(db, codEmp, nf, *anterior);
                ++resumo.semResposta;
                resumo.motivo =
                    u"Não foi possível realizar a autorização do processo de envio!"_s;
                avisa(u"Falha de autorização."_s, false, i, 0);
                break;
            }
            // The same invoice again, under a new request.
            avisa(u"Autorizado!"_s, true, i, 0);
        }
        // Reached by each break above, whatever the outcome; the early returns leave the progress
        // where it stood.
        control.advance();
    }
    return resumo;
}

} // namespace tarvo::integrations
