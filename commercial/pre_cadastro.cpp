/*
 * Turns a customer pre-registration into a customer, and can undo that. AutorizaPreCadastro takes
 * a new code, copies the main record, stores the link in COD_CLI_TCLIENTES and copies the
 * addresses in one transaction; DesfazAprovacaoPreCadastro relies on that link to know what it may
 * delete. Around this stand the checks on the decision and on duplicate customers or addresses,
 * which only report and leave the stopping to their caller. The geocoding part passes coordinates
 * as text, checks them against Brazil's extent and converts them to numbers when they are stored
 * or drawn on a map page. The last functions give the web pages for tax registration lookups.
 */
#include "commercial/pre_cadastro.h"

#include "framework/app/geolocalizador.h"
#include "framework/core/errors.h"
#include "framework/core/map_page.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QUrl>

#include <optional>
#include <tuple>

namespace tarvo::commercial {

namespace {

// Drops punctuation, spaces and letters, so a CEP typed as "01310-100" becomes "01310100"; text
// without digits gives an empty string, not an error.
QString somenteDigitos(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// Trims before cutting, so outer spaces do not use up the column's width. NULL stays NULL, while
// blank text becomes an empty string and is stored as such.
QVariant textoOuNulo(const QVariant &value, int size)
{
    if (value.isNull())
        return QVariant();
    return QVariant(value.toString().trimmed().left(size));
}

// The city code of the company whose name equals `cidade` in the given state, compared in upper
// case here (accents kept), so that both engines agree.
QVariant codigoCidade(db::Database &db, int company, const QString &cidade, const QString &uf)
{
    const QString nome = cidade.trimmed().toUpper();
    if (nome.isEmpty())
        return QVariant();
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CID, DESCRICAO, UF FROM TCIDADES"
                                         " WHERE COD_EMP = ? ORDER BY COD_CID"),
                          {company});
    // First city with the right name but another state, in code order; it counts only when no
    // state was asked for. With the same name under code 10 in SP and 20 in RJ, "RJ" gives 20, a
    // blank state gives 10 and "MG" gives NULL.
    QVariant semUf;
    while (q.next()) {
        if (q.value(1).toString().trimmed().toUpper() != nome)
            continue;
        if (q.value(2).toString().trimmed().compare(uf.trimmed(), Qt::CaseInsensitive) == 0)
            return q.value(0);
        if (semUf.isNull())
            semUf = q.value(0);
    }
    // A state that was given but matched no row yields NULL rather than a namesake city elsewhere.
    return uf.trimmed().isEmpty() ? semUf : QVariant();
}

} // namespace

// Copies the main record of pre-registration PCOD_CLI_ORIG into TCLIENTES under the code PCOD_CLI,
// which the caller has already taken. It writes neither the link back to the pre-registration nor
// the addresses; AutorizaPreCadastro does both around it.
void SP_ERP_INT_AUTORIZA_TCLIENTES_PRECADASTRO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                               const QString &PCIDADE, int PCOD_CLI_ORIG)
{
    db::Transaction tx(db);
    const int company = PCOD_EMP;
    const int codigo = PCOD_CLI;
    const int origem = PCOD_CLI_ORIG;
    // The values are read by position further down (0 CNPJ_CPF, 6 CEP, 11 UF, 16 HISTCRED), so a
    // column added anywhere but at the end shifts every later index.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT CNPJ_CPF, RAZAO_SOCIAL, NOME_FANTASIA, ENDERECO, NUMERO, BAIRRO,"
                       " CEP, EMAIL, COD_VEND, IE, COMPLEMENTO, UF, TELEFONE, CPG, LATITUDE,"
                       " LONGITUDE, HISTCRED FROM TCLIENTES_PRECADASTRO"
                       " WHERE COD_EMP = ? AND COD_CLI = ?"),
        {company, origem});
    if (!q.next())
        throw Error(QStringLiteral("Pré-cadastro %1 não encontrado.").arg(origem));
    if (db.scalar(
              QStringLiteral("SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
              {company, codigo})
            .toInt() > 0)
        throw Error(QStringLiteral("O cliente %1 já existe.").arg(codigo));
    // Document and CEP are reduced to digits before the width check, so the check sees what will
    // be stored: a CNPJ typed with its punctuation has 18 characters but counts as 14.
    const QString documento = somenteDigitos(q.value(0).toString());
    const QString uf = q.value(11).toString().trimmed().toUpper();
    const QString cep = somenteDigitos(q.value(6).toString());
    // TCLIENTES keeps shorter texts than the handheld sends: names are cut to the column, but a
    // document, CEP, number, telephone or e-mail that does not fit is refused, never cut.
    const std::tuple<const char *, QString, const char *> campos[] = {
        {"CNPJ", documento, "CNPJ/CPF"},
        {"IE", q.value(9).toString().trimmed(), "IE"},
        {"CEP", cep, "CEP"},
        {"NUMERO", q.value(4).toString().trimmed(), "Número"},
        {"TELEFONES", q.value(12).toString().trimmed(), "Telefone"},
        {"EMAIL", q.value(7).toString().trimmed(), "E-mail"},
    };
    for (const auto &[coluna, valor, campo] : campos)
        db::requireFitsColumn(QStringLiteral("TCLIENTES"), QLatin1String(coluna), valor,
                              QString::fromUtf8(campo));
    // The value list must follow the column list one for one, 21 in each. PESSOA_FJ comes from the
    // digit count: 11 digits give "F", any other length "J". CIDADE receives the city's code, not
    // its name, and is NULL when codigoCidade finds no match; a blank UF is likewise stored as
    // NULL.
    db.exec(
        QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                       " NOME_FANTASIA, CNPJ, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, EMAIL,"
                       " VENDEDOR, IE, COMPLEMENTO, UF, TELEFONES, CPG, LATITUDE, LONGITUDE,"
                       " CLIHSTCRED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?)"),
        {company,
         codigo,
         documento.size() == 11 ? QStringLiteral("F") : QStringLiteral("J"),
         textoOuNulo(q.value(1), 50),
         textoOuNulo(q.value(2), 30),
         documento,
         textoOuNulo(q.value(3), 60),
         textoOuNulo(q.value(4), 6),
         textoOuNulo(q.value(5), 40),
         cep,
         codigoCidade(db, company, PCIDADE, uf),
         textoOuNulo(q.value(7), 80),
         q.value(8),
         textoOuNulo(q.value(9), 18),
         textoOuNulo(q.value(10), 60),
         uf.isEmpty() ? QVariant() : QVariant(uf),
         textoOuNulo(q.value(12), 30),
         q.value(13),
         q.value(14),
         q.value(15),
         q.value(16)});
    tx.commit();
}

// Copies every address of the pre-registration to the customer, keeping each COD_ENDERECO. A
// pre-registration without addresses inserts nothing and is not an error.
void PRC_ERP_INT_ENDERECOS_CLIENTE_PRECADASTRO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                               int PCOD_CLI_ORIG)
{
    db::Transaction tx(db);
    const int company = PCOD_EMP;
    const int codigo = PCOD_CLI;
    const int origem = PCOD_CLI_ORIG;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_ENDERECO, APELIDO, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP,"
                       " UF, COD_CID, CIDADE, TIPO, PADRAO, ATIVO, TEMPO_SERVICO,"
                       " HORARIO_ENTREGA_INI_1, HORARIO_ENTREGA_FIM_1, HORARIO_ENTREGA_INI_2,"
                       " HORARIO_ENTREGA_FIM_2 FROM TCLIENTES_PRECADASTRO_ENDERECOS"
                       " WHERE COD_EMP = ? AND COD_CLI = ? ORDER BY COD_ENDERECO"),
        {company, origem});
    // All rows are gathered before the first insert, so no insert runs while the select is still
    // being read.
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariant cidade = q.value(8);
        // A city code already on the address is kept; only a missing one is looked up by name and
        // state, and it stays NULL when the lookup finds nothing.
        if (cidade.isNull())
            cidade = codigoCidade(db, company, q.value(9).toString(), q.value(7).toString());
        // Source column 9, the city's name, serves the lookup only and is left out here, so TIPO
        // (10) follows the city code directly. That gives the 19 values the insert expects.
        linhas.append({company, codigo, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
                       q.value(5), q.value(6), q.value(7), cidade, q.value(10), q.value(11),
                       q.value(12), q.value(13), q.value(14), q.value(15), q.value(16),
                       q.value(17)});
    }
    for (const QVariantList &linha : linhas)
        db.exec(QStringLiteral("INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO,"
                               " APELIDO, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, UF, COD_CID,"
                               " TIPO, PADRAO, ATIVO, TEMPO_SERVICO, HORARIO_ENTREGA_INI_1,"
                               " HORARIO_ENTREGA_FIM_1, HORARIO_ENTREGA_INI_2,"
                               " HORARIO_ENTREGA_FIM_2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                               " ?, ?, ?, ?, ?, ?, ?)"),
                linha);
    tx.commit();
}

// Lists a pre-registration's addresses together with the seller, device and document data of its
// main record. The inner join means an address without its main record is not returned.
db::RowSet PRC_ERP_CONS_CLI_ENDERECOS_PRECADASTRO(db::Database &db, int PCOD_EMP, int PCOD_CLI_ORIG,
                                                  const QString &PTIPO_CONSULTA)
{
    const QString tipo = PTIPO_CONSULTA.trimmed();
    QString sql = QStringLiteral(
        "SELECT E.COD_EMP, E.COD_CLI, E.COD_ENDERECO, P.COD_VEND, P.ID_PDA, P.CODIGO, P.CNPJ_CPF,"
        " E.APELIDO, E.ENDERECO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO, E.CIDADE, E.CEP, E.UF,"
        " E.TIPO, E.PADRAO, E.ATIVO, E.TEMPO_SERVICO, E.HORARIO_ENTREGA_INI_1,"
        " E.HORARIO_ENTREGA_FIM_1, E.HORARIO_ENTREGA_INI_2, E.HORARIO_ENTREGA_FIM_2, E.COD_CID"
        " FROM TCLIENTES_PRECADASTRO_ENDERECOS E JOIN TCLIENTES_PRECADASTRO P"
        " ON P.COD_EMP = E.COD_EMP AND P.COD_CLI = E.COD_CLI"
        " WHERE E.COD_EMP = ? AND E.COD_CLI = ?");
    QVariantList params{PCOD_EMP, PCOD_CLI_ORIG};
    // A blank type lists every address. Otherwise only the first letter counts, in upper case, so
    // "entrega" filters on "E".
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" AND E.TIPO = ?");
        params << tipo.left(1).toUpper();
    }
    // Added last because the optional type filter has to stay inside the WHERE clause.
    sql += QStringLiteral(" ORDER BY E.COD_ENDERECO");
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

namespace {

// Accepts a decimal comma or point: "-23,55" gives -23.55. Thousands separators are not supported,
// since "1.234,5" becomes "1.234.5" and fails; a failure sets ok to false and returns 0.
double numero(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(ok);
}

// Works on its own copy, so the caller's text keeps its "&".
QString trocaEComercial(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1Char('E'));
}

const QString falhaServidor = QStringLiteral(
    "Não foi possível localizar as coordenadas do cliente. Verifique o endereço completo do "
    "cliente e tente novamente.");

} // namespace

// Returns the first refusal found, with the field it concerns, or an empty one when the decision
// may go on. The reason is demanded for a rejection as much as for an approval, so it is checked
// before the two are told apart.
Recusa VerificaDecisaoPreCadastro(const QVariant &autorizado, const QVariant &motivo,
                                  const QVariant &codCliTClientes)
{
    if (autorizado.isNull() || autorizado.toString().trimmed().isEmpty())
        return {QStringLiteral("Informe se o pré-cadastro de cliente será autorizado ou não."),
                QStringLiteral("AUTORIZADO")};
    if (motivo.isNull() || motivo.toString().trimmed().isEmpty())
        return {QStringLiteral("Informe o motivo do pré-cadastro do cliente."),
                QStringLiteral("MOTIVO_N_AUTORIZADO")};
    if (motivo.toString().trimmed().size() < 15)
        return {QStringLiteral("Motivo do pré-cadastro do cliente deve conter mais de 15 "
                               "caracteres."),
                QStringLiteral("MOTIVO_N_AUTORIZADO")};
    // Anything but "S" is a rejection and ends here; the check below concerns approvals only.
    if (autorizado.toString().trimmed() != QLatin1String("S"))
        return {};
    // A customer code here means an earlier approval went through; approving again would create a
    // second customer from the same pre-registration. No field is named, as none can be corrected
    // to get past it.
    if (!codCliTClientes.isNull())
        return {QStringLiteral("Este pré-cadastro de cliente já foi autorizado e já faz parte da "
                               "carteira de clientes.")};
    return {};
}

// Counts over the whole table with no company filter, so a customer of another company also
// counts.
bool ClienteJaCadastrado(db::Database &db, const QString &cnpjCpf)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCLIENTES WHERE CNPJ = ?"),
                     {cnpjCpf.trimmed()})
               .toInt() > 0;
}

// Returned trimmed and in upper case, so callers can compare it without caring how it was typed; a
// NULL parameter gives an empty string.
QString ValidacaoEnderecoDuplicado(db::Database &db, int company)
{
    return db
        .scalar(QStringLiteral("SELECT VAL_END_DUP FROM TPARAMETROS WHERE COD_EMP = ?"), {company})
        .toString()
        .trimmed()
        .toUpper();
}

// Returns the name of the lowest-coded customer of the company that has this CEP and number
// together, in the main record or in one of the extra addresses; empty when there is none. CEP and
// number must match within the same address: the CEP of one and the number of another do not
// count.
QString ClienteComMesmoEndereco(db::Database &db, int company, const QString &cep,
                                const QString &numero)
{
    const QString c = somenteDigitos(cep);
    const QString n = numero.trimmed();
    // EXISTS keeps one row per customer however many addresses match, and the pair is bound twice,
    // once for each place searched.
    return db
        .scalar(QStringLiteral(
                    "SELECT C.RAZAO_SOCIAL FROM TCLIENTES C WHERE C.COD_EMP = ? AND"
                    " ((C.CEP = ? AND C.NUMERO = ?) OR EXISTS (SELECT 1 FROM TCLIENTES_ENDERECOS E"
                    " WHERE E.COD_EMP = C.COD_EMP AND E.COD_CLI = C.COD_CLI AND E.CEP = ? AND"
                    " E.NUMERO = ?)) ORDER BY C.COD_CLI LIMIT 1"),
                {company, c, n, c, n})
        .toString()
        .trimmed();
}

// Runs the whole approval and returns the new customer's code. AUTORIZADO is not written here. An
// unknown pre-registration is refused by the copy of the main record, which throws.
int AutorizaPreCadastro(db::Database &db, int company, int codPreCadastro)
{
    db::Transaction tx(db);
    // Inside someone else's transaction a failure undoes only this approval.
    std::optional<db::Savepoint> sp;
    // Declared after tx, so when an exception unwinds the savepoint is destroyed first, while the
    // transaction is still open.
    if (!tx.ownsTransaction())
        sp.emplace(db);
    const QVariant cidade = db.scalar(QStringLiteral("SELECT CIDADE FROM TCLIENTES_PRECADASTRO"
                                                     " WHERE COD_EMP = ? AND COD_CLI = ?"),
                                      {company, codPreCadastro});
    // This one code goes to the customer, the link and the addresses; taking it again for a later
    // step would split them over different customers.
    const int codigo = ProximoCodigoCliente(db);
    SP_ERP_INT_AUTORIZA_TCLIENTES_PRECADASTRO(db, company, codigo, cidade.toString().trimmed(),
                                              codPreCadastro);
    // DesfazAprovacaoPreCadastro compares this link before deleting, and it is the value whose
    // presence makes VerificaDecisaoPreCadastro refuse a second approval.
    db.exec(QStringLiteral("UPDATE TCLIENTES_PRECADASTRO SET COD_CLI_TCLIENTES = ?"
                           " WHERE COD_EMP = ? AND COD_CLI = ?"),
            {codigo, company, codPreCadastro});
    PRC_ERP_INT_ENDERECOS_CLIENTE_PRECADASTRO(db, company, codigo, codPreCadastro);
    if (sp)
        sp->release();
    tx.commit();
    return codigo;
}

void DesfazAprovacaoPreCadastro(db::Database &db, int company, int codPreCadastro, int codCliente)
{
    db::Transaction tx(db);
    std::optional<db::Savepoint> sp;
    if (!tx.ownsTransaction())
        sp.emplace(db);
    // Only the customer this pre-registration created: never someone else's with that code.
    const QVariant ligado =
        db.scalar(QStringLiteral("SELECT COD_CLI_TCLIENTES FROM TCLIENTES_PRECADASTRO"
                                 " WHERE COD_EMP = ? AND COD_CLI = ?"),
                  {company, codPreCadastro});
    // With customer 120 linked, a call for 121 deletes nothing and ends without an error; so does
    // a repeated call, because the first one cleared the link.
    if (!ligado.isNull() && ligado.toInt() == codCliente) {
        // Addresses go before their customer, so none is left pointing at a customer that no
        // longer exists.
        db.exec(QStringLiteral("DELETE FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, codCliente});
        db.exec(QStringLiteral("DELETE FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, codCliente});
        // Clearing both columns returns the pre-registration to the undecided state: a decision is
        // asked for again and an approval is no longer refused as already made.
        db.exec(QStringLiteral("UPDATE TCLIENTES_PRECADASTRO SET COD_CLI_TCLIENTES = NULL,"
                               " AUTORIZADO = NULL WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, codPreCadastro});
    }
    if (sp)
        sp->release();
    tx.commit();
}

// --- Geocoding.

bool CoordenadasValidas(const QString &latitude, const QString &longitude)
{
    // Both texts must read as numbers, with comma or point: "-23,55" and "-46,63" pass. A latitude
    // of exactly 0 is refused, and the longitude only has to be negative.
    bool okLat = false;
    bool okLon = false;
    const double lat = numero(latitude, &okLat);
    const double lon = numero(longitude, &okLon);
    // Brazil runs from about 33.75 S (Chuí) to 5.27 N (Monte Caburaí) and lies wholly west of
    // Greenwich; positions north of the equator (RR, AP) are valid.
    return okLat && okLon && lat != 0.0 && lat >= -34.0 && lat <= 6.0 && lon < 0.0;
}

QString EnderecoParaGeolocalizacao(const QString &endereco, const QString &numero,
                                   const QString &cidade, const QString &uf, const QString &cep)
{
    return trocaEComercial(app::LinhaEnderecoGeolocalizacao({endereco, numero, cidade, uf, cep}));
}

// Turns geocoding failures into Error with a message for the user, and returns only coordinates
// that CoordenadasValidas accepts, still as the text received.
Coordenadas LocalizaCoordenadas(app::Geolocalizador &servidor, const QString &idAutenticacao,
                                const QString &endereco, const QString &numero,
                                const QString &cidade, const QString &uf, const QString &cep)
{
    app::CoordenadasGeolocalizacao r;
    try {
        r = app::GeolocalizaEndereco(servidor, idAutenticacao,
                                     {endereco, numero, cidade, uf, cep});
    } catch (const app::FalhaGeolocalizacao &e) {
        // A reply that arrived but could not be read gets its own message, apart from the failures
        // to obtain one.
        if (e.etapa() == app::FalhaGeolocalizacao::Etapa::Leitura)
            throw Error(QStringLiteral("Arquivo fora do padrão. Msg Org: ") + e.message());
        // The server's own text goes with the first request's failure only.
        throw Error(e.pedido() == 1 ? falhaServidor + QLatin1Char('\r') + e.message()
                                    : falhaServidor);
    }
    const Coordenadas c{r.latitude, r.longitude};
    if (c.latitude.isEmpty() || c.longitude.isEmpty() ||
        !CoordenadasValidas(c.latitude, c.longitude))
        throw Error(QStringLiteral("Não foi possível localizar a coordenada do cliente."));
    return c;
}

// Expects texts that CoordenadasValidas accepts: the conversion result is not examined, and text
// that is not a number would be written as 0.
void GravaCoordenadas(db::Database &db, int company, int codPreCadastro,
                      const Coordenadas &coordenadas)
{
    bool ok = false;
    const double lat = numero(coordenadas.latitude, &ok);
    const double lon = numero(coordenadas.longitude, &ok);
    db.exec(QStringLiteral("UPDATE TCLIENTES_PRECADASTRO SET LATITUDE = ?, LONGITUDE = ?"
                           " WHERE COD_EMP = ? AND COD_CLI = ?"),
            {lat, lon, company, codPreCadastro});
}

// Name and district are free text placed inside HTML, so both are escaped; otherwise a "<" or "&"
// in a company name would be taken as markup.
QString MontaInfoCliente(int codCli, const QString &razaoSocial, const QString &bairro)
{
    return QStringLiteral("<html><div><table><tr><td><strong>Cliente: </strong>") +
           QString::number(codCli) + QLatin1Char('-') + razaoSocial.toHtmlEscaped() +
           QStringLiteral("</td></tr><tr><td><strong>Bairro: </strong>") + bairro.toHtmlEscaped() +
           QStringLiteral("</td></tr></table></div></html>");
}

void GravaMapaPreCadastro(const QString &fileName, const QString &apiKey,
                          const Coordenadas &coordenadas, const QString &marcador,
                          const QString &info)
{
    bool ok = false;
    const double lat = numero(coordenadas.latitude, &ok);
    const double lon = numero(coordenadas.longitude, &ok);
    // The calls run in list order: CriaMapa has to come first, as InserePontosMapa puts its marker
    // on the map it creates. Both get the same point, as numbers, so a decimal comma never reaches
    // the page.
    GravaPaginaMapaComChamadas(
        fileName, apiKey,
        {ChamadaFuncaoMapa(QStringLiteral("CriaMapa"), {lat, lon, 15}),
         ChamadaFuncaoMapa(QStringLiteral("InserePontosMapa"),
                           {lat, lon, marcador, QStringLiteral("1"), info})});
}

QString PortalSintegraNacional()
{
    return QStringLiteral("http://www.sintegra.gov.br/");
}

QString PaginaConsultaCNPJReceita()
{
    return QStringLiteral(
        "https://solucoes.receita.fazenda.gov.br/Servicos/cnpjreva/cnpjreva_solicitacao.asp");
}

// Gives the state's own lookup page, or the national portal when the state has none registered or
// its entry is not a web address.
QString PortalSintegra(db::Database &db, const QString &uf)
{
    const QString portal =
        db.scalar(QStringLiteral("SELECT PORTAL FROM NF_SINTEGRA_UF WHERE UF = ?"),
                  {uf.trimmed().toUpper()})
            .toString()
            .trimmed();
    // The browser gets only a web address: a path or a file: address kept as the state's page
    // would hand a file, or a program, to the desktop to open.
    const QUrl url(portal, QUrl::StrictMode);
    // Scheme and host are both required: a bare host name without "http" parses as a path and
    // falls back to the national portal, as does a blank entry.
    const QString esquema = url.scheme().toLower();
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
    return web ? portal : PortalSintegraNacional();
}

} // namespace tarvo::commercial
