/*
 * Follows the NF-e issued to a branch: it asks the distribution service for documents after the
 * last NSU, stores them in NF_MANIFESTO, lists them, sends the recipient's manifestation,
 * downloads the XML and prints the DANFE from the saved file. TdmManifestoNFe keeps the listed
 * notes in notas_ and the current one in atual_; a search or a distribution run refills both, and
 * the manifestation and the print start from them. Branch settings come from ParametrosManifesto
 * before a web call, and failures are told through saida_. The database is written first, the list
 * in memory after it.
 */
#include "nfe/manifesto_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/status_servico.h"
#include "nfe/xml_nfe_proc.h"
#include "nfe/xml_res_nfe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::nfe {

namespace manifesto {

const QString kAN = QStringLiteral("AN");
const QString kVersao = QStringLiteral("4.00");
// The two normal answers of the distribution: 138 brings documents and keeps
// ObtemNotasDistribuicao asking, 137 has none and ends it. Any other status is treated as an error
// in rodada.
constexpr int kDocumentos = 138;
constexpr int kNenhum = 137;

// Decodes the source's accented literals as UTF-8 whatever the machine's locale.
QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Read from the session's context at each call and not kept, so the queries follow the company
// that is current at that moment.
int empresaAtual()
{
    db::TRyApplicationContextCompanyData c;
    db::TRyApplicationContext::GetCompanyData(c);
    return c.companyCode;
}

QString usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name;
}

// The day of a manifest or a download: the recipient branch's day in its state's zone, as the
// event's own time, whatever zone this machine runs in.
QDateTime diaFiscal(db::Database &db, int empresa, int filial)
{
    // The clock's time is dropped before it is stored, leaving midnight of the branch's own day.
    return QDateTime(db::DataHoraFiscal(db, empresa, filial).date(), QTime(0, 0));
}

// The same for a stored row, by its branch.
QDateTime diaFiscalDaNota(db::Database &db, int empresa, int idManifesto)
{
    const int filial =
        db.scalar(QStringLiteral("SELECT COD_DIV FROM NF_MANIFESTO WHERE ID_MANIFESTO = ? AND"
                                 " COD_EMP = ?"),
                  {idManifesto, empresa})
            .toInt();
    return diaFiscal(db, empresa, filial);
}

// A key that fails here is neither stored by leDocumento nor used by BaixaXMLNFe or
// ImprimeDANFEManifesto to write or open a file.
bool chave44(const QString &chave)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{44}$"));
    return re.match(chave).hasMatch();
}

// "2024-12-10T10:15:00-03:00" → that day; the text is read as ISO whatever the locale.
QDateTime diaIso(const QString &texto)
{
    // Only the ten characters of the date are read, so no zone conversion can move the day:
    // "2024-12-10T23:30:00-03:00" stays 10 December. Text that is no date gives an invalid
    // QDateTime, which dataOuNulo later stores as NULL.
    const QDate d = QDate::fromString(texto.trimmed().left(10), Qt::ISODate);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// The document's value and issue day are what the list shows and sorts by: a document without
// them, or with one that cannot be read, is refused naming the element, never listed as 0,00
// or undated.
double valorExigido(const char *elemento, const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        throw Error(lit("elemento %1 ausente").arg(QLatin1StringView(elemento)));
    bool ok = false;
    const double v = t.toDouble(&ok); // QString reads the C locale's point
    if (!ok || !std::isfinite(v))
        throw Error(
            lit("elemento %1: \"%2\" não é um valor").arg(QLatin1StringView(elemento), t.left(30)));
    return v;
}

// The strict form of diaIso, for the issue day; the receipt day goes through diaIso itself and may
// be missing.
QDateTime diaExigido(const char *elemento, const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        throw Error(lit("elemento %1 ausente").arg(QLatin1StringView(elemento)));
    const QDateTime dia = diaIso(t);
    if (!dia.isValid())
        throw Error(
            lit("elemento %1: \"%2\" não é uma data").arg(QLatin1StringView(elemento), t.left(30)));
    return dia;
}

// A code outside 1 to 3 gives an empty situation and does not refuse the document.
QString situacaoDe(const QString &cSit)
{
    const QString s = cSit.trimmed();
    return s == QLatin1String("1")   ? lit("Autorizado")
           : s == QLatin1String("2") ? lit("Denegado")
           : s == QLatin1String("3") ? lit("Cancelado")
                                     : QString();
}

// The direction is the issuer's, as in the document: a sale to this branch reads "Saída". An
// unknown code gives an empty text.
QString tipoDe(const QString &tpNF)
{
    const QString t = tpNF.trimmed();
    return t == QLatin1String("0") ? lit("Entrada") : t == QLatin1String("1") ? lit("Saída")
                                                                              : QString();
}

// The fields the key gives, and the ones every new row starts with.
NotaManifesto notaDaChave(const QString &chave, int filial, qint64 nsu, int ambiente)
{
    // Reads series and number by position in the key: "001" at 22 and "000012345" at 25 give
    // series 1 and number 12345. The key is not checked yet at this point; leDocumento does that
    // at its end and drops the note if it fails. Note that idEmpresa receives the branch, which
    // insereNota writes to COD_DIV.
    NotaManifesto n;
    n.idEmpresa = filial;
    n.nsu = nsu;
    n.chave = chave;
    n.serie = chave.mid(22, 3).toInt();
    n.numero = chave.mid(25, 9).toInt();
    n.ambiente = QString::number(ambiente);
    return n;
}

// The null still carries the date type, so the statement binds a typed NULL.
QVariant dataOuNulo(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}

} // namespace manifesto

using namespace manifesto;

// Gives one row for a configured branch and none otherwise, which ParametrosManifesto takes as "no
// parameters". The environment is the highest AMBIENTE of NFE_STATUS, not a value of the branch.
// NF_CFG_P is joined on the left, so a branch without it still gets its row, with a NULL NSU.
db::RowSet SP_ERP_CONS_PARAM_MANIFESTO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                       const QString &PCHAVE_ACESSO)
{
    Q_UNUSED(PCHAVE_ACESSO); // the branch's parameters serve every key
    const QVariant emp = PCOD_EMP, div = PCOD_DIV;
    QSqlQuery q = db.exec(
        lit("SELECT (SELECT MAX(S.AMBIENTE) FROM NFE_STATUS S), P.PATH_CERTIFICADO_DIGITAL, D.UF,"
            " D.CNPJ, P.PATHXML_MANIFESTO, C.ULT_NSU_DFE"
            " FROM NFE_PARAMETROS P"
            " JOIN TDIVISAO D ON D.COD_EMP = ? AND D.COD_DIV = P.NFE_COD_DIV"
            " LEFT JOIN NF_CFG_P C ON C.COD_EMP = D.COD_EMP AND C.COD_DIV = D.COD_DIV"
            " WHERE P.NFE_COD_DIV = ?"),
        {emp, div});
    db::RowSet rows;
    // These names replace the query's own and must stay in the order of the values appended below,
    // since the reader looks columns up by name.
    rows.columns = QStringList{lit("AMBIENTE"),          lit("PATH_CERTIFICADO_DIGITAL"),
                               lit("COD_UF"),            lit("CNPJ"),
                               lit("PATHXML_MANIFESTO"), lit("NSU")};
    if (q.next()) {
        // The service is asked with the state's numeric code while TDIVISAO holds its letters; a
        // state that CodigoUF answers with 0 becomes NULL.
        const int cUF = CodigoUF(q.value(2).toString().trimmed());
        rows.rows << QVariantList{q.value(0),
                                  q.value(1),
                                  cUF ? QVariant(QString::number(cUF)) : QVariant(),
                                  q.value(3),
                                  q.value(4),
                                  q.value(5)};
    }
    return rows;
}

SP_ERP_INSERE_NF_MANIFESTO_Result
SP_ERP_INSERE_NF_MANIFESTO(db::Database &db, const SP_ERP_INSERE_NF_MANIFESTO_Args &a)
{
    // Search, counter and insert share one transaction, so a failure in the insert leaves no
    // half-done work behind.
    db::Transaction tx(db);
    SP_ERP_INSERE_NF_MANIFESTO_Result result;
    const QVariant existente =
        db.scalar(lit("SELECT ID_MANIFESTO FROM NF_MANIFESTO WHERE COD_EMP = ? AND CHAVE_ACESSO = ?"),
                  {a.PCOD_EMP, a.PCHAVE_ACESSO});
    // A key the company already has is not inserted again nor changed: the caller gets the id of
    // the existing row. This makes a repeated call for the same document harmless to the table.
    if (!existente.isNull()) {
        result.POID_MANIFESTO = existente.toInt();
        tx.commit();
        return result;
    }
    const qint64 id = db::nextCounterValue(db, lit("NF_MANIFESTO"));
    // IGNORADA is fixed at 'N' here, so a new note starts in the normal list until marcaOculta
    // moves it.
    db.exec(lit("INSERT INTO NF_MANIFESTO (ID_MANIFESTO, COD_EMP, COD_DIV, NF, SERIE, CNPJ, NOME,"
                " EMISSAO, VALOR, TIPO, SITUACAO, CHAVE_ACESSO, IE, PROTOCOLO, DATA_REC,"
                " MANIFESTACAO, DOWNLOAD, AMBIENTE, NSU, VISIVEL, IGNORADA)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
            {id, a.PCOD_EMP, a.PCOD_DIV, a.PNF, a.PSERIE, a.PCNPJ, a.PNOME,
             dataOuNulo(a.PEMISSAO), a.PVALOR, a.PTIPO, a.PSITUACAO, a.PCHAVE_ACESSO, a.PIE,
             a.PPROTOCOLO, dataOuNulo(a.PDATA_REC), a.PMANIFESTACAO, a.PDOWNLOAD, a.PAMBIENTE,
             a.PNSU, a.PVISIVEL});
    result.POID_MANIFESTO = static_cast<int>(id);
    tx.commit();
    return result;
}

// The numbers are the ones ManifestaNFe hands to the web service, so the stored text and the event
// sent come from the same code. An unknown one gives an empty text.
QString TextoTipoManifestacao(int tipo)
{
    switch (tipo) {
    case 0:
        return lit("Confirmação da Operação");
    case 1:
        return lit("Ciência da Operação");
    case 2:
        return lit("Desconhecimento da Operação");
    case 3:
        return lit("Operação não Realizada");
    default:
        return {};
    }
}

TdmManifestoNFe::TdmManifestoNFe(db::Database &db, SaidaManifesto &saida)
    : db_(db), saida_(saida)
{
}

NFe_Util_2G_Interface &TdmManifestoNFe::util()
{
    // Made at the first use, kept until the module goes.
    if (!util_)
        util_ = CoUtil();
    return *util_;
}

TdmManifestoNFe::~TdmManifestoNFe() = default;

void TdmManifestoNFe::log(const QString &texto)
{
    // The log carries this machine's clock; the dates written to the rows come from the branch's
    // fiscal day or the server instead.
    saida_.linha(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                 QStringLiteral(" - ") + texto);
}

// Each way out without a value has already shown its message, so the callers just return. An Error
// raised by the query is caught here and does not reach them.
std::optional<ParametrosManifestoNFe> TdmManifestoNFe::ParametrosManifesto(int filial,
                                                                           const QString &chave)
{
    db::RowSet rows;
    try {
        rows = SP_ERP_CONS_PARAM_MANIFESTO(db_, empresaAtual(), filial, chave);
    } catch (const Error &e) {
        saida_.mensagem(lit("Erro ao buscar parâmetros de consulta das notas do Manifesto do "
                            "Destinatário! Msg. Original: ") +
                            e.message(),
                        'E');
        return std::nullopt;
    }
    if (rows.rows.isEmpty()) {
        saida_.mensagem(lit("Não existem Parâmetros cadastrados para a Filial selecionada! "
                            "Operação não realizada!"),
                        'E');
        return std::nullopt;
    }
    ParametrosManifestoNFe p;
    p.ambiente = rows.value(0, lit("AMBIENTE")).toString().trimmed().toInt();
    p.certificado = rows.value(0, lit("PATH_CERTIFICADO_DIGITAL")).toString().trimmed();
    p.cUF = rows.value(0, lit("COD_UF")).toString();
    p.cnpj = rows.value(0, lit("CNPJ")).toString().trimmed();
    p.pastaXml = rows.value(0, lit("PATHXML_MANIFESTO")).toString().trimmed();
    p.nsu = rows.value(0, lit("NSU")).toString().trimmed();
    // The folder is demanded of every operation that asks for the parameters, also of those that
    // write no file, so a missing folder stops a distribution run before its first question.
    if (p.pastaXml.isEmpty()) {
        saida_.mensagem(lit("Não há um caminho definido para armazenamento do XML de Manifesto! "
                            "Operação não realizada!"),
                        'E');
        return std::nullopt;
    }
    // ImprimeDANFEManifesto joins folder and file name by plain concatenation and needs the
    // separator at the end; either slash is accepted as already there.
    if (!p.pastaXml.endsWith(QLatin1Char('/')) && !p.pastaXml.endsWith(QLatin1Char('\\')))
        p.pastaXml += QLatin1Char('/');
    return p;
}

// What one answer gave, read before any row is written.
struct TdmManifestoNFe::Rodada {
    struct Documento {
        NotaManifesto nota;
        // True for a full nfeProc, false for a resNFe summary; rodada treats a key that is already
        // stored differently in the two cases.
        bool completo = false;
        QString linhaLog;
    };
    QList<Documento> documentos;
    // Texts for documents that could not be read, kept apart so that they reach the log only after
    // the round's transaction has ended.
    QStringList ilegiveis;
};

namespace manifesto {

// A summary or a full document of the answer; false for a line that is neither or that cannot
// be read (its reason in `erro`).
bool leDocumento(const QString &linha, int filial, int ambiente, NotaManifesto &n, bool &completo,
                 QString &erro)
{
    // The bar before the tag ties the test to the place where the XML begins in the answer's line.
    // A line with neither mark, such as another kind of event, returns false with `erro`
    // untouched.
    const bool resumo = linha.contains(QLatin1String("|<resNFe "));
    completo = !resumo && linha.contains(QLatin1String("|<nfeProc "));
    if (!resumo && !completo)
        return false;
    // The line has fixed columns: the NSU in the first 15 characters and the XML from position 52
    // on. Both this and the message in rodada depend on that layout.
    const qint64 nsu = linha.left(15).trimmed().toLongLong();
    const QByteArray bytes = RetiraAcentos(linha.mid(52)).toUtf8();
    // One document that fails to load, or lacks its value or issue day, ends here as a reason in
    // `erro`, so the rest of the answer can still be stored.
    try {
        xml::XmlDocument doc = xml::loadXml(bytes);
        if (resumo) {
            const TXMLResNFe r = ObtemResumoNFe(doc);
            n = notaDaChave(r.chNFe().trimmed(), filial, nsu, ambiente);
            n.nome = r.xNome();
            n.ie = r.IE();
            n.emissao = diaExigido("dhEmi", r.dhEmi());
            n.valor = valorExigido("vNF", r.vNF());
            n.dataRec = diaIso(r.dhRecbto());
            n.protocolo = r.nProt();
            // An issuer who is a natural person has a CPF and no CNPJ; the row's one CNPJ column
            // holds whichever is present.
            n.cnpj = r.CNPJ().trimmed().isEmpty() ? r.CPF().trimmed() : r.CNPJ().trimmed();
            n.tipo = tipoDe(r.tpNF());
            n.situacao = situacaoDe(r.cSitNFe());
        } else {
            const proc::TXMLNfeProcType p = proc::GetNfeProcBinding(doc);
            const auto inf = p.NFe().infNFe();
            const auto prot = p.protNFe().infProt();
            // For a full document the key comes from the authorisation protocol, not from the
            // invoice's own part.
            n = notaDaChave(prot.chNFe().trimmed(), filial, nsu, ambiente);
            const auto emit = inf.emit();
            n.nome = emit.xNome();
            n.ie = emit.IE();
            n.cnpj = emit.CNPJ().trimmed().isEmpty() ? emit.CPF().trimmed() : emit.CNPJ().trimmed();
            // A document of the 2.00 layout has its day in dEmi.
            const auto ide = inf.ide();
            // dEmi is used only when dhEmi is empty and dEmi is not. With both missing the second
            // branch runs, so the error names dhEmi.
            n.emissao = ide.dhEmi().trimmed().isEmpty() && !ide.dEmi().trimmed().isEmpty()
                            ? diaExigido("dEmi", ide.dEmi())
                            : diaExigido("dhEmi", ide.dhEmi());
            n.valor = valorExigido("vNF", inf.total().ICMSTot().vNF());
            n.dataRec = diaIso(prot.dhRecbto());
            n.protocolo = prot.nProt();
            n.tipo = tipoDe(QString::number(inf.ide().tpNF()));
            // A full document has no cSitNFe as the summary does, so its situation is set here
            // directly.
            n.situacao = lit("Autorizado");
        }
    } catch (const Error &e) {
        erro = e.message();
        return false;
    }
    // Checked last and for both kinds; until it passes, the series and number cut from the key
    // mean nothing.
    if (!chave44(n.chave)) {
        erro = lit("chave de acesso inválida: ") + n.chave;
        return false;
    }
    return true;
}

// Looks across the whole company, not one branch, by the same condition as the insert. A null
// result means the key is new.
QVariant idPorChave(db::Database &db, int empresa, const QString &chave)
{
    return db.scalar(
        lit("SELECT ID_MANIFESTO FROM NF_MANIFESTO WHERE COD_EMP = ? AND CHAVE_ACESSO = ?"),
        {empresa, chave});
}

// Manifestation, download and visibility are not set by leDocumento, so a new row takes the values
// a fresh NotaManifesto starts with.
int insereNota(db::Database &db, int empresa, const NotaManifesto &n)
{
    return SP_ERP_INSERE_NF_MANIFESTO(db, {.PCOD_EMP = empresa,
                                           .PCOD_DIV = n.idEmpresa,
                                           .PNF = n.numero,
                                           .PSERIE = QString::number(n.serie),
                                           .PCNPJ = n.cnpj,
                                           .PNOME = n.nome,
                                           .PEMISSAO = n.emissao,
                                           .PVALOR = n.valor,
                                           .PTIPO = n.tipo,
                                           .PSITUACAO = n.situacao,
                                           .PCHAVE_ACESSO = n.chave,
                                           .PIE = n.ie,
                                           .PPROTOCOLO = n.protocolo,
                                           .PDATA_REC = n.dataRec,
                                           .PMANIFESTACAO = n.manifestacao,
                                           .PDOWNLOAD = n.download,
                                           .PAMBIENTE = n.ambiente,
                                           .PNSU = n.nsu,
                                           .PVISIVEL = n.visivel})
        .POID_MANIFESTO;
}

} // namespace manifesto

bool LeDocumentoDistribuicao(const QString &linha, int filial, int ambiente, NotaManifesto &nota,
                             bool &completo, QString &erro)
{
    // Writes `erro` only on a failure, so the caller must pass it empty for each line to tell an
    // unreadable document from a line of another kind.
    return manifesto::leDocumento(linha, filial, ambiente, nota, completo, erro);
}

void TdmManifestoNFe::ObtemNotasDistribuicao(int filial)
{
    // Read once for the whole run and before the window is cleared, so a missing setting leaves
    // the earlier log as it was.
    const std::optional<ParametrosManifestoNFe> p = ParametrosManifesto(filial, QString());
    if (!p)
        return;
    saida_.limpa();
    saida_.mostra();
    log(lit("Iniciando processo de obtenção de documentos."));
    notas_.clear();
    atual_ = -1;
    // Starts as if documents had been found, so that the first question is asked; after that only
    // an answer of 138, or another workstation's progress, keeps the loop going.
    int status = kDocumentos;
    while (status == kDocumentos) {
        log(lit("Realizando nova consulta no WebService ..."));
        if (!rodada(filial, *p, status))
            break;
    }
    log(lit("Processo concluído!"));
}

// One question to the distribution and what it gave stored; false ends the run.
bool TdmManifestoNFe::rodada(int filial, const ParametrosManifestoNFe &p, int &status)
{
    const int empresa = empresaAtual();
    const QString selNsu =
        lit("SELECT ULT_NSU_DFE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?");
    // Read afresh in each round and not taken from p.nsu: the previous round, or another
    // workstation, has moved it on since the parameters were loaded.
    QString nsu;
    try {
        nsu = db_.scalar(selNsu, {empresa, filial}).toString().trimmed();
    } catch (const Error &e) {
        saida_.mensagem(lit("ERRO ao pesquisar último NSU recebido!\rMsg.Original: ") + e.message(),
                        'E');
    }
    // A failed read arrives here as well, with the text still empty, and ends the run.
    if (nsu.isEmpty()) {
        saida_.mensagem(
            lit("Não foi possível localizar o último NSU para realização da consulta!"), 'E');
        return false;
    }
    QString mensagem, novoNsu, documentos;
    int indicador = 1;
    try {
        // Asked before the transaction opens, so no row stays locked while the network answers.
        status = util().ConsultaDistribuicaoNSU(kAN, p.ambiente, p.certificado, kVersao, p.cnpj,
                                                p.cUF, nsu, indicador, mensagem, novoNsu,
                                                documentos);
    } catch (const Error &e) {
        saida_.mensagem(lit("Erro ao obter Notas Fiscais! Msg. Original: ") + e.message(), 'E');
        return false;
    }
    // 137 goes on from here: the round has no documents to store, but the NSU of the answer is
    // still recorded.
    if (status != kDocumentos && status != kNenhum) {
        log(lit("Erro ao localizar notas!\rMotivo: ") + mensagem);
        return false;
    }

    Rodada r;
    const QStringList linhas = documentos.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &linha : linhas) {
        Rodada::Documento d;
        QString erro;
        // False with an empty `erro` means a line of another kind, and it is passed over without a
        // word.
        if (leDocumento(linha, filial, p.ambiente, d.nota, d.completo, erro))
            r.documentos << d;
        else if (!erro.isEmpty())
            r.ilegiveis << lit("Documento do NSU %1 não lido: %2").arg(linha.left(15), erro);
    }

    // The round's rows and its NSU go together; another workstation that took this NSU first
    // has stored the same documents, and the next question starts from what it stored.
    QList<NotaManifesto> novas;
    QStringList registros;
    bool outraEstacao = false;
    try {
        db::Transaction tx(db_);
        // The lock on the branch's NF_CFG_P row makes workstations take turns. Whoever gets it
        // second sees the NSU the first one stored. Say this round asked from 100 and the row now
        // says 150: nothing is inserted, and the next round asks from 150.
        QSqlQuery linhaCfg = db::lockRows(db_, selNsu, {empresa, filial});
        if (!linhaCfg.next())
            throw Error(lit("a filial não tem configuração de nota fiscal (NF_CFG_P)"));
        const QString atual = linhaCfg.value(0).toString().trimmed();
        // Compared as numbers, so "000000000000100" and "100" are the same NSU.
        outraEstacao = atual.toLongLong() != nsu.toLongLong();
        if (!outraEstacao) {
            for (Rodada::Documento &d : r.documentos) {
                const QVariant id = idPorChave(db_, empresa, d.nota.chave);
                // A full document for a key that is already stored is taken as a sign that the
                // note was manifested, and the row is marked so without a type. A repeated summary
                // changes nothing.
                if (!id.isNull() && d.completo) {
                    db_.exec(lit("UPDATE NF_MANIFESTO SET MANIFESTACAO = 'S',"
                                 " USUARIO_MANIFESTACAO = ?, DATA_MANIFESTACAO = ?"
                                 " WHERE ID_MANIFESTO = ? AND COD_EMP = ?"),
                             {usuarioAtual(), diaFiscal(db_, empresa, filial), id, empresa});
                    continue;
                }
                if (!id.isNull())
                    continue;
                // The id goes into the note kept in memory, because MarcaManifestacao and
                // MarcaDownload later find it in notas_ by that id.
                d.nota.idManifesto = insereNota(db_, empresa, d.nota);
                novas << d.nota;
                registros << (d.completo ? lit("Retornando nota fiscal completa ")
                                         : lit("Retornando resumo da nota fiscal ")) +
                                 d.nota.chave;
            }
            // Part of the same transaction as the rows: if an insert fails the NSU stays where it
            // was and the same documents are asked for again. An answer without a new NSU keeps
            // the old one.
            db_.exec(lit("UPDATE NF_CFG_P SET ULT_NSU_DFE = ? WHERE COD_EMP = ? AND COD_DIV = ?"),
                     {novoNsu.isEmpty() ? nsu : novoNsu, empresa, filial});
        }
        tx.commit();
    } catch (const Error &e) {
        saida_.mensagem(lit("Erro ao inserir as notas de manifesto no Banco de Dados! "
                            "Msg. Original: ") +
                            e.message(),
                        'E');
        return false;
    }
    for (const QString &texto : r.ilegiveis)
        log(texto);
    // The status is set back to 138 even if this answer was 137, since the loop would otherwise
    // stop before asking from the newer NSU.
    if (outraEstacao) {
        status = kDocumentos; // ask again after what the other one stored
        return true;
    }
    // Joined to the list only after the commit, so notas_ never shows a row that was rolled back.
    notas_ << novas;
    for (const QString &texto : registros)
        log(texto);
    if (status == kDocumentos) {
        atual_ = notas_.isEmpty() ? -1 : 0;
        log(lit("Processo concluído com sucesso!"));
        // An answer that does not move the NSU on would be asked again for ever.
        if (novoNsu.toLongLong() <= nsu.toLongLong())
            return false;
    } else {
        // With 137 the service's own text is logged and the loop ends by itself, because the
        // status no longer equals kDocumentos.
        log(mensagem);
    }
    return true;
}

// Replaces notas_ with the rows that pass the filter. The statement grows piece by piece, and each
// piece with a ? must add its value to `v` at the same point, because the binding goes by
// position.
void TdmManifestoNFe::PesquisaManifesto(int empresa, int filial, const FiltroManifesto &f)
{
    notas_.clear();
    atual_ = -1;
    QString sql = lit("SELECT ID_MANIFESTO, COD_DIV, NF, SERIE, CNPJ, NOME, EMISSAO, VALOR, TIPO,"
                      " SITUACAO, CHAVE_ACESSO, IE, PROTOCOLO, DATA_REC, MANIFESTACAO,"
                      " TIPO_MANIFESTACAO, USUARIO_MANIFESTACAO, DATA_MANIFESTACAO, DOWNLOAD,"
                      " USUARIO_DOWNLOAD, DATA_DOWNLOAD, AMBIENTE, NSU, VISIVEL"
                      " FROM NF_MANIFESTO WHERE COD_EMP = ? AND COD_DIV = ?");
    QVariantList v{empresa, filial};
    // "E" filters by issue date and any other value by manifestation date; the latter leaves out
    // notes not yet manifested, whose date is NULL.
    sql += f.tipoData == QLatin1String("E") ? lit(" AND EMISSAO >= ? AND EMISSAO < ?")
                                            : lit(" AND DATA_MANIFESTACAO >= ?"
                                                  " AND DATA_MANIFESTACAO < ?");
    // The end is the midnight after the last day and is excluded: a filter up to 31 December
    // compares with less than 1 January, so the whole of the 31st counts whatever time a row
    // holds.
    v << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
    if (!f.chave.trimmed().isEmpty()) {
        sql += lit(" AND CHAVE_ACESSO = ?");
        v << f.chave.trimmed();
    }
    // A row with NULL in IGNORADA counts as not ignored.
    sql += lit(" AND COALESCE(IGNORADA, 'N') = ?");
    v << f.ignoradas;
    // The manifestation and download choices apply only to the normal list; the list of ignored
    // notes comes whole. A choice other than 'S' or 'P' adds no condition.
    if (f.ignoradas == QLatin1String("N")) {
        if (f.manifestacao == QLatin1String("S"))
            sql += lit(" AND MANIFESTACAO = 'S'");
        else if (f.manifestacao == QLatin1String("P"))
            sql += lit(" AND MANIFESTACAO = 'N'");
        if (f.download == QLatin1String("S"))
            sql += lit(" AND DOWNLOAD = 'S'");
    }
    sql += lit(" AND VISIVEL = 'S' ORDER BY EMISSAO, ID_MANIFESTO");
    try {
        QSqlQuery q = db_.exec(sql, v);
        while (q.next()) {
            NotaManifesto n;
            // Read by position, so a column added to the SELECT must go at its end or the numbers
            // below must move with it.
            n.idManifesto = q.value(0).toInt();
            n.idEmpresa = q.value(1).toInt();
            n.numero = q.value(2).toInt();
            n.serie = q.value(3).toInt();
            n.cnpj = q.value(4).toString();
            n.nome = q.value(5).toString();
            n.emissao = db::toDateTime(q.value(6));
            n.valor = q.value(7).toDouble();
            n.tipo = q.value(8).toString();
            n.situacao = q.value(9).toString();
            n.chave = q.value(10).toString();
            n.ie = q.value(11).toString();
            n.protocolo = q.value(12).toString();
            n.dataRec = db::toDateTime(q.value(13));
            n.manifestacao = q.value(14).toString();
            n.tipoManifestacao = q.value(15).toString();
            // Rows marked by rodada have 'S' without a type. The text fills the gap on the screen
            // only and is not written back.
            if (n.manifestacao == QLatin1String("S") && n.tipoManifestacao.isEmpty())
                n.tipoManifestacao = lit("Dado não existente na base de dados.");
            n.usuarioManifestacao = q.value(16).toString();
            n.dataManifestacao = db::toDateTime(q.value(17));
            n.download = q.value(18).toString();
            n.usuarioDownload = q.value(19).toString();
            n.dataDownload = db::toDateTime(q.value(20));
            n.ambiente = q.value(21).toString();
            n.nsu = q.value(22).toLongLong();
            n.visivel = q.value(23).toString();
            notas_ << n;
        }
    } catch (const Error &e) {
        saida_.mensagem(lit("Erro ao listar notas! Msg. Original: ") + e.message(), 'E');
        return;
    }
    // The first note becomes the current one, or -1 for none, which ImprimeDANFEManifesto and
    // ManifestaNFe test before indexing the list.
    atual_ = notas_.isEmpty() ? -1 : 0;
    if (!notas_.isEmpty())
        return;
    // A search by key reports the miss in the log window with the key; a search by filters shows a
    // message.
    if (!f.chave.trimmed().isEmpty()) {
        log(lit("Nota não encontrada! Chave Acesso NF: ") + f.chave.trimmed());
        saida_.mostra();
    } else {
        saida_.mensagem(lit("Não existem notas com os filtros selecionados!"), 'I');
    }
}

// Sends the event and marks the row only when the service has taken it. The branch, and with it
// the certificate, comes from the current note and not from idManifesto, so the caller must have
// atual_ on the note being manifested.
void TdmManifestoNFe::ManifestaNFe(int idManifesto, int tipo, const QString &justificativa,
                                   const QString &chave)
{
    saida_.limpa();
    log(lit("Enviando evento para o web service da receita ..."));
    saida_.mostra();
    const int filial = atual_ >= 0 && atual_ < notas_.size() ? notas_[atual_].idEmpresa : 0;
    const std::optional<ParametrosManifestoNFe> p = ParametrosManifesto(filial, chave);
    if (!p) {
        // Takes back the line logged before the parameters were known, since nothing was sent.
        saida_.limpa();
        return;
    }
    log(lit("Adicinado ao lote a NF ") + chave);
    log(lit("Enviando lote para web service da receita ..."));
    QString mensagem;
    int status = 0;
    try {
        // The recipient branch's wall clock, with its offset, whatever zone this machine runs in.
        const QString quando =
            db::DataHoraFiscal(db_, empresaAtual(), filial).toString(Qt::ISODate);
        status = util().EnviaManifestacao(kAN, p->ambiente, p->certificado, kVersao, chave, p->cnpj,
                                          quando, tipo, justificativa, mensagem);
    } catch (const Error &e) {
        saida_.mensagem(lit("Erro: ") + e.message(), 'E');
        return;
    }
    log(lit("Processando o retorno do webservice..."));
    log(lit("Concluído!\rNF: ") + chave + lit(" - ") + mensagem);
    // Only these two answers mark the row. With any other it stays as it was, and the log line
    // above carries the service's reason.
    if (status == 135 || status == 655)
        MarcaManifestacao(idManifesto, tipo);
}

// Without a type the COALESCE keeps the one already stored, while user and day are always
// replaced. The list in memory is changed only after the update succeeded, so both tell the same.
void TdmManifestoNFe::MarcaManifestacao(int idManifesto, std::optional<int> tipo)
{
    const QString texto = tipo ? TextoTipoManifestacao(*tipo) : QString();
    QDateTime dia;
    try {
        // Taken once and used for both the row and the list, so the two cannot fall on different
        // days around midnight.
        dia = diaFiscalDaNota(db_, empresaAtual(), idManifesto);
        db_.exec(lit("UPDATE NF_MANIFESTO SET MANIFESTACAO = 'S',"
                     " TIPO_MANIFESTACAO = COALESCE(?, TIPO_MANIFESTACAO),"
                     " USUARIO_MANIFESTACAO = ?, DATA_MANIFESTACAO = ?"
                     " WHERE ID_MANIFESTO = ? AND COD_EMP = ?"),
                 {tipo ? QVariant(texto) : QVariant(QMetaType(QMetaType::QString)),
                  usuarioAtual(), dia, idManifesto, empresaAtual()});
    } catch (const Error &e) {
        saida_.mensagem(lit("Erro ao atualizar registro de manifestação! Msg. Original: ") +
                            e.message(),
                        'E');
        return;
    }
    for (NotaManifesto &n : notas_) {
        if (n.idManifesto != idManifesto)
            continue;
        n.manifestacao = QStringLiteral("S");
        if (tipo)
            n.tipoManifestacao = texto;
        n.usuarioManifestacao = usuarioAtual();
        n.dataManifestacao = dia;
    }
}

// Fetches one document by its key, saves it as NFE_<key>.xml in the branch's folder and only then
// marks the row. Each failure on the way returns before MarcaDownload, so a failed download does
// not set the flag.
void TdmManifestoNFe::BaixaXMLNFe(int idManifesto, int filial, const QString &chave)
{
    const std::optional<ParametrosManifestoNFe> p = ParametrosManifesto(filial, chave);
    if (!p)
        return;
    saida_.limpa();
    log(lit("Efetuando conexão no webservice da receita ..."));
    saida_.mostra();
    log(lit("Efetuando download das notas fiscais... "));
    QString mensagem, esquema, documento;
    int status = 0;
    try {
        status = util().BaixaNFeChave(kAN, p->ambiente, p->certificado, kVersao, p->cnpj, chave,
                                      mensagem, esquema, documento);
    } catch (const Error &e) {
        saida_.mensagem(lit("Não foi possível efetuar o download do XML desta nota fiscal! "
                            "Msg. Original: ") +
                            e.message(),
                        'E');
        return;
    }
    // The document is saved as a single line; the breaks go before it is parsed and written.
    documento.remove(QLatin1Char('\r'));
    documento.remove(QLatin1Char('\n'));
    if (status != kDocumentos) {
        log(lit("Download não efetuado! NF ") + chave + lit(" - ") + mensagem + lit("."));
        return;
    }
    // The service may answer with a summary instead of the invoice. Only this schema name is
    // accepted, and for any other one no file is written.
    if (esquema.trimmed() != QLatin1String("procNFe_v4.00.xsd")) {
        log(lit("O WS retornou um resumo da Nota  NF ") + chave +
            lit(", não sendo possível baixá-lo, nem Imprimir DANFE! Operação não realizada!"));
        return;
    }
    // The key names the file: nothing but its 44 digits goes into the path.
    try {
        if (!chave44(chave))
            throw Error(lit("chave de acesso inválida: ") + chave);
        const QByteArray bytes = documento.toUtf8();
        // Parsed only as a test, the result being dropped: a text that does not load raises an
        // Error and never replaces a file in the folder.
        xml::loadXml(bytes);
        // QSaveFile writes to a temporary file and puts it in place at commit, so a write that
        // fails halfway leaves an earlier download of the same key intact.
        QSaveFile arquivo(QDir(p->pastaXml).filePath(lit("NFE_") + chave + lit(".xml")));
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() ||
            !arquivo.commit())
            throw Error(lit("não foi possível gravar ") + arquivo.fileName());
    } catch (const Error &e) {
        saida_.mensagem(lit("Não foi possível efetuar o download do XML desta nota fiscal! "
                            "Msg. Original: ") +
                            e.message(),
                        'E');
        return;
    }
    MarcaDownload(idManifesto);
    log(lit("Download efetuado com sucesso! Msg.: ") + mensagem);
}

// Prints the current note from the file BaixaXMLNFe saved, without asking the service again. The
// branch given must be the one whose folder received the download.
void TdmManifestoNFe::ImprimeDANFEManifesto(int filial)
{
    if (atual_ < 0 || atual_ >= notas_.size())
        return;
    const NotaManifesto &nota = notas_.at(atual_);
    const std::optional<ParametrosManifestoNFe> p = ParametrosManifesto(filial, nota.chave);
    if (!p)
        return;
    // Only a key of 44 digits names a file of the folder.
    const QString chave = nota.chave.trimmed();
    const QString caminho = p->pastaXml + lit("NFE_") + chave + lit(".xml");
    QFile arquivo(caminho);
    // The key is tested first, so the file is not opened when the key fails; both cases end in the
    // same message.
    if (!chave44(chave) || !arquivo.open(QIODevice::ReadOnly)) {
        saida_.mensagem(lit("Arquivo ") + caminho +
                            (nota.manifestacao == QLatin1String("S")
                                 ? lit(" não encontrado.")
                                 : lit(" não encontrado. Efetue a manifestação da NFe e efetue o "
                                       "download!")),
                        'E');
        return;
    }
    const QString xml = QString::fromUtf8(arquivo.readAll());
    saida_.limpa();
    QString mensagem;
    int resultado = 0;
    try {
        resultado = util().GeraDANFE(xml, QString(), lit("I"), lit("N"), lit("N"), QString(),
                                     lit("L"), QString(), mensagem);
    } catch (const Error &e) {
        // An exception is given a result above the limit tested below, so it is reported in the
        // same way as a failure returned by GeraDANFE.
        resultado = 7999;
        mensagem = e.message();
    }
    log(resultado > 7901 ? lit("Houve um erro durante a geração do DANFE! Motivo: ") + mensagem
                         : lit("Impressão concluída!"));
    saida_.mostra();
}

// Works as MarcaManifestacao does: the row first, with the branch's fiscal day, then the note in
// the list. If the update fails the list keeps its old state.
void TdmManifestoNFe::MarcaDownload(int idManifesto)
{
    QDateTime dia;
    try {
        dia = diaFiscalDaNota(db_, empresaAtual(), idManifesto);
        db_.exec(lit("UPDATE NF_MANIFESTO SET DOWNLOAD = 'S', USUARIO_DOWNLOAD = ?,"
                     " DATA_DOWNLOAD = ? WHERE ID_MANIFESTO = ? AND COD_EMP = ?"),
                 {usuarioAtual(), dia, idManifesto, empresaAtual()});
    } catch (const Error &e) {
        saida_.mensagem(lit("Erro ao atualizar registro de download da nota fiscal! "
                            "Msg. Original: ") +
                            e.message(),
                        'E');
        return;
    }
    for (NotaManifesto &n : notas_) {
        if (n.idManifesto != idManifesto)
            continue;
        n.download = QStringLiteral("S");
        n.usuarioDownload = usuarioAtual();
        n.dataDownload = dia;
    }
}

void TdmManifestoNFe::marcaOculta(int empresa, int filial, int idManifesto, bool ignora)
{
    // Both statements take the same five values in the same order, which lets one exec serve them.
    // Ignoring and recovering have their own user and time columns, so recovering a note keeps the
    // record of who ignored it.
    const QString sql =
        ignora ? lit("UPDATE NF_MANIFESTO SET IGNORADA = 'S', IGNORADA_USUARIO = ?,"
                     " IGNORADA_DATAHORA = ? WHERE COD_EMP = ? AND COD_DIV = ? AND ID_MANIFESTO = ?")
               : lit("UPDATE NF_MANIFESTO SET IGNORADA = 'N', RECUPERADA_USUARIO = ?,"
                     " RECUPERADA_DATAHORA = ? WHERE COD_EMP = ? AND COD_DIV = ?"
                     " AND ID_MANIFESTO = ?");
    try {
        // Unlike the manifestation and download marks, this one stores the server's date and time.
        // notas_ is not touched, so the note stays on the list until PesquisaManifesto runs again.
        db_.exec(sql, {usuarioAtual(), db_.serverDateTime(), empresa, filial, idManifesto});
    } catch (const Error &e) {
        saida_.mensagem((ignora ? lit("Erro ao IGNORAR nota fiscal! Id Manifesto = ")
                                : lit("Erro ao RECUPERAR nota fiscal! Id Manifesto = ")) +
                            QString::number(idManifesto) + lit("\rMsg. Original: ") + e.message(),
                        'E');
    }
}

void TdmManifestoNFe::IgnoraNota(int empresa, int filial, int idManifesto)
{
    marcaOculta(empresa, filial, idManifesto, true);
}

void TdmManifestoNFe::RecuperaNota(int empresa, int filial, int idManifesto)
{
    marcaOculta(empresa, filial, idManifesto, false);
}

} // namespace tarvo::nfe
