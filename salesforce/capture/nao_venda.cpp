/*
 * Turns a handheld's no-sale document into database rows. The file name is checked, the file is
 * read and parsed into visits, and only then does database work begin. Inside one retried
 * transaction the handheld's row is locked, the seller is looked up, and each visit is converted
 * to posting arguments, tested against the rows already there and inserted if new. A conversion,
 * length or database error leaves by exception before the outer commit, so the visits of a file
 * are posted together or not at all.
 */
#include "salesforce/capture/nao_venda.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/capture/caixa_vendedor.h"
#include "salesforce/capture/nome_arquivo_captura_leitura.h"

#include <QSqlQuery>
#include <QTime>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

VisitaNaoVenda visita(const RegistroCaptura &r)
{
    VisitaNaoVenda v;
    v.COD_MOTNVENDA_PDA = r.inteiro("COD_MOTNVENDA_PDA");
    v.COD_MOTIVO = r.inteiro("COD_MOTIVO");
    v.COD_CLI = r.inteiro("COD_CLI");
    v.DATA_NVENDA = r.data("DATA_NVENDA");
    v.S_HORACAD = r.texto("S_HORACAD");
    v.GERADO_SINC = r.texto("GERADO_SINC");
    v.OBS = r.texto("OBS");
    v.S_DATA_NVENDA = r.texto("S_DATA_NVENDA");
    v.DESCRICAO = r.texto("DESCRICAO");
    v.NOME_FANTASIA_CLIENTE = r.texto("NOME_FANTASIA_CLIENTE");
    v.RAZAO_SOCIAL_CLIENTE = r.texto("RAZAO_SOCIAL_CLIENTE");
    const QString lat = r.texto("LATITUDE"), lon = r.texto("LONGITUDE");
    // A blank coordinate becomes the text "0.0", the same mark argumentos tests for. So a blank
    // LATITUDE goes "0.0", then an unset PLATITUDE, then NULL in the row; a handheld that sends
    // "0.0" itself ends the same way.
    v.LATITUDE = lat.trimmed().isEmpty() ? u"0.0"_s : lat;
    v.LONGITUDE = lon.trimmed().isEmpty() ? u"0.0"_s : lon;
    v.GPS_ENDERECO = r.texto("GPS_ENDERECO");
    v.DATA_SINC = r.data("DATA_SINC");
    v.S_HORASINC = r.texto("S_HORASINC");
    return v;
}

// Refuses instead of truncating: a text of exactly max characters passes, one more throws with the
// field's name.
void cabe(const char *campo, const QString &valor, int max)
{
    if (valor.size() > max)
        throw Error(u"%1: o texto tem %2 caracteres; o campo aceita %3."_s
                        .arg(QLatin1StringView(campo))
                        .arg(valor.size())
                        .arg(max));
}

// hh:nn; an empty time is the day's start, as the date alone would be read.
QTime hora(const char *campo, const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return QTime(0, 0);
    // The whole text must match, so "14:20" is accepted while "14:20:05" or "24:00" throws.
    const QTime t = QTime::fromString(texto.trimmed(), u"hh:mm"_s);
    if (!t.isValid())
        FalhaElementoCaptura(campo, texto);
    return t;
}

// The handheld's own writing of the day: dd/mm/yyyy or yyyy-mm-dd; empty for none.
QVariant diaDoPda(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // Only the first ten characters count, so "05/03/2024 14:20" gives 5 March 2024 at midnight.
    // The two forms use different separators, so trying one after the other cannot confuse day and
    // year.
    QDate d = QDate::fromString(t.left(10), u"dd/MM/yyyy"_s);
    if (!d.isValid())
        d = QDate::fromString(t.left(10), u"yyyy-MM-dd"_s);
    if (!d.isValid())
        FalhaElementoCaptura("S_DATA_NVENDA", texto);
    return QDateTime(d, QTime(0, 0));
}

// An unset optional becomes a null QVariant, which is bound as SQL NULL; a set but empty text is
// still passed as a text.
QVariant opcional(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

SP_PDA_INT_NAO_VENDA_Args argumentos(db::Database &db, int empresa, int filial, int vendedor,
                                     const QString &idPda, const VisitaNaoVenda &v)
{
    SP_PDA_INT_NAO_VENDA_Args a;
    a.PCOD_EMP = empresa;
    a.PCOD_DIV = filial;
    a.PCOD_CLI = v.COD_CLI;
    a.PCOD_VEND = vendedor;
    a.PID_PDA = idPda.trimmed();
    a.PCOD_MOTNVENDA_PDA = v.COD_MOTNVENDA_PDA;
    a.PCOD_MOTIVO = v.COD_MOTIVO;
    // Midnight is fixed here for both the duplicate query and the INSERT, so their equality test
    // on DATA_NVENDA compares like with like.
    a.PDATA_NVENDA = QDateTime(v.DATA_NVENDA, QTime(0, 0));
    a.PS_HORACAD = v.S_HORACAD;
    a.POBS = v.OBS;
    // The synchronisation time travels inside PDATA_SINC only.
    a.PS_HORASINC = std::nullopt;
    a.PS_DATA_NVENDA = v.S_DATA_NVENDA;
    if (v.LATITUDE.trimmed() != u"0.0")
        a.PLATITUDE = v.LATITUDE;
    if (v.LONGITUDE.trimmed() != u"0.0")
        a.PLONGITUDE = v.LONGITUDE;
    a.PGPS_ENDERECO = v.GPS_ENDERECO;
    // Day and time are joined: 2024-03-05 with "14:20" gives 14:20 of that day, and an empty time
    // gives 00:00. A malformed time throws and so fails the whole file.
    a.PDATA_SINC = QDateTime(v.DATA_SINC, hora("S_HORASINC", v.S_HORASINC));
    a.PDATA_CAPTURA = db::DataHoraServidor(db);
    return a;
}

// The handheld's visit (its number, customer and day) already posted.
bool visitaJaCapturada(db::Database &db, const SP_PDA_INT_NAO_VENDA_Args &a)
{
    QSqlQuery q = db.exec(u"SELECT 1 FROM PV_NAOVENDA WHERE COD_EMP = ? AND ID_PDA = ?"
                          " AND COD_MOTNVENDA_PDA = ? AND COD_CLI = ? AND DATA_NVENDA = ?"_s,
                          {a.PCOD_EMP, a.PID_PDA, a.PCOD_MOTNVENDA_PDA, a.PCOD_CLI,
                           a.PDATA_NVENDA});
    return q.next();
}

} // namespace

QList<VisitaNaoVenda> leDocumentoNaoVenda(const QByteArray &bytes, const QString &origem,
                                          qint64 maxBytes)
{
    try {
        const xml::XmlDocument doc = CarregaDocumentoCaptura(bytes, u"DataSet"_s, maxBytes);
        QList<VisitaNaoVenda> out;
        // Direct children with other names are skipped. A document without visits gives an empty
        // list, not an error.
        for (const xml::Node &filho : doc.rootNode().childNodes())
            if (filho.nodeName() == u"MotNVendaInterno")
                out.append(visita(RegistroCaptura(filho)));
        return out;
    } catch (const std::exception &e) {
        // Field conversion errors pass through here too, so each carries the file's name. Both
        // texts go in one arg call, so a "%2" inside the name is not expanded.
        throw Error(u"Arquivo de não venda %1 com erro. Msg Org: %2"_s.arg(origem,
                                                                          errorMessage(e)));
    }
}

void SP_PDA_INT_NAO_VENDA(db::Database &db, const SP_PDA_INT_NAO_VENDA_Args &a)
{
    cabe("ID_PDA", a.PID_PDA, 5);
    cabe("S_HORACAD", a.PS_HORACAD, 5);
    cabe("OBS", a.POBS, 250);
    cabe("LATITUDE", a.PLATITUDE.value_or(QString()), 20);
    cabe("LONGITUDE", a.PLONGITUDE.value_or(QString()), 20);
    cabe("GPS_ENDERECO", a.PGPS_ENDERECO, 200);
    cabe("S_HORASINC", a.PS_HORASINC.value_or(QString()), 5);
    // Converted before the transaction opens, like the length checks above, so a refused visit
    // takes no code.
    const QVariant diaPda = diaDoPda(a.PS_DATA_NVENDA);
    db::Transaction tx(db);
    // Taken in the same transaction as the INSERT that uses it.
    const int codigo =
        app::ProximoCodigoEmpresa(db, u"COD_MOTNVENDA_INT"_s, u"PV_NAOVENDA"_s, a.PCOD_EMP);
    db.exec(u"INSERT INTO PV_NAOVENDA (COD_EMP, COD_MOTNVENDA_INT, COD_DIV, COD_CLI, COD_VEND,"
            " COD_MOTIVO, DATA_NVENDA, S_DATA_NVENDA, LATITUDE, LONGITUDE, GPS_ENDERECO, ID_PDA,"
            " COD_MOTNVENDA_PDA, S_HORACAD, OBS, S_HORASINC, DATA_SINC, DATA_CAPTURA)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {a.PCOD_EMP, codigo, a.PCOD_DIV, a.PCOD_CLI, a.PCOD_VEND, a.PCOD_MOTIVO,
             a.PDATA_NVENDA, diaPda, opcional(a.PLATITUDE), opcional(a.PLONGITUDE),
             a.PGPS_ENDERECO, a.PID_PDA, a.PCOD_MOTNVENDA_PDA, a.PS_HORACAD, a.POBS,
             opcional(a.PS_HORASINC), a.PDATA_SINC, a.PDATA_CAPTURA});
    tx.commit();
}

void ProcessaNaoVenda(db::Database &db, int empresa, const QString &pasta, const QString &arquivo,
                      const QString &idPda, int filial)
{
    // The name came from the handheld's service: it becomes a path only once checked.
    ConfereNomeArquivoCaptura(arquivo, TipoArquivoCaptura::NaoVenda);
    // Read and parsed outside the retried block: a new attempt reuses the same visits and does not
    // touch the file again.
    const QList<VisitaNaoVenda> visitas = leDocumentoNaoVenda(
        LeArquivoCaptura(pasta, arquivo, kMaxBytesArquivoCaptura), arquivo);
    if (visitas.isEmpty())
        return;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Must come before the duplicate checks. If it were taken after them, two workstations
        // could both find a visit absent and both insert it.
        db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                     {empresa, idPda});
        const int vendedor = VendedorDoPda(db, empresa, idPda);
        for (const VisitaNaoVenda &v : visitas) {
            // Built before the duplicate test, which needs its normalised values; a bad
            // synchronisation time therefore fails the file even when that visit is already
            // posted.
            const SP_PDA_INT_NAO_VENDA_Args a = argumentos(db, empresa, filial, vendedor, idPda, v);
            // A file sent again, or captured by another workstation meanwhile, posts a visit
            // once: the handheld row held above settles which posting sees the other's rows.
            if (visitaJaCapturada(db, a))
                continue;
            // The row is visible to the next duplicate check in this transaction, so a visit
            // repeated within the file is also posted once.
            SP_PDA_INT_NAO_VENDA(db, a);
        }
        tx.commit();
    });
}

} // namespace tarvo::salesforce
