#include "receipt/entrada/velnora_recebimento.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/xml/xml_document.h"
#include "framework/xml/xml_loader.h"
#include "framework/xml/xml_node.h"
#include "nfe/nfe_velnora.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

#include <optional>

namespace tarvo::receipt {

namespace {

QString S(const char *t)
{
    return QString::fromUtf8(t);
}

const QString kSucesso = QStringLiteral("Sucesso!");

const char *const kTotais[14] = {"vBC",   "vICMS", "vBCST", "vST",  "vProd",   "vFrete", "vSeg",
                                 "vDesc", "vII",   "vIPI",  "vPIS", "vCOFINS", "vOutro", "vNF"};

QString usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name.trimmed();
}

// The first element reached by the local names, from the root down; null when absent. The
// document is read as it is: nothing is added to it.
xml::Node desce(const xml::Node &raiz, const QStringList &caminho)
{
    xml::Node atual = raiz;
    for (const QString &nome : caminho) {
        xml::Node achado;
        if (!atual.isNull())
            for (const xml::Node &filho : atual.childNodes())
                if (filho.localName() == nome) {
                    achado = filho;
                    break;
                }
        atual = achado;
    }
    return atual;
}

// What the posting and the row take from the received document.
struct DadosDocumento {
    QString nf, serie, dtSaida, chave, protocolo, motivo, razaoEmit, ufEmit, cnpjDest, razaoDest,
        ufDest;
    QStringList totais;
};

DadosDocumento leDocumento(const QByteArray &bytes)
{
    const xml::XmlDocument doc = xml::loadXml(bytes);
    const xml::Node raiz = doc.rootNode();
    // A document inside its nfeProc, or the NF-e alone.
    const xml::Node nfe = raiz.localName() == u"NFe" ? raiz : desce(raiz, {S("NFe")});
    const xml::Node inf = desce(nfe, {S("infNFe")});
    auto t = [](const xml::Node &de, const QStringList &caminho) {
        const xml::Node n = desce(de, caminho);
        return n.isNull() ? QString() : n.text().trimmed();
    };
    DadosDocumento d;
    d.nf = t(inf, {S("ide"), S("nNF")});
    d.serie = t(inf, {S("ide"), S("serie")});
    d.dtSaida = t(inf, {S("ide"), S("dSaiEnt")});
    if (d.dtSaida.isEmpty())
        d.dtSaida = t(inf, {S("ide"), S("dhSaiEnt")});
    const xml::Node prot = desce(raiz, {S("protNFe"), S("infProt")});
    d.chave = t(prot, {S("chNFe")});
    d.protocolo = t(prot, {S("nProt")});
    d.motivo = t(prot, {S("xMotivo")});
    d.razaoEmit = t(inf, {S("emit"), S("xNome")});
    d.ufEmit = t(inf, {S("emit"), S("enderEmit"), S("UF")});
    d.cnpjDest = t(inf, {S("dest"), S("CNPJ")});
    d.razaoDest = t(inf, {S("dest"), S("xNome")});
    d.ufDest = t(inf, {S("dest"), S("enderDest"), S("UF")});
    for (const char *c : kTotais)
        d.totais << t(inf, {S("total"), S("ICMSTot"), S(c)});
    return d;
}

double valor(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// A failure's log: one file per event, written once no transaction of ours is open.
struct Log {
    QString mensagem, nf, chave;
};

void grava(const QList<Log> &logs)
{
    const QString usuario = usuarioAtual();
    for (const Log &l : logs)
        nfe::GravaLogVelnoraUsuario(usuario, l.mensagem, l.nf, l.chave, QString());
}

void avanca(const ProgressoVelnora &p, int posicao, int maximo, const QString &texto)
{
    if (p)
        p(posicao, maximo, texto);
}

QString guardaCopia(const QString &chave, const QByteArray &xml)
{
    const QString arquivo = ArquivoCopiaVelnora(chave);
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
        throw Error(S("não foi possível criar a pasta de ") + arquivo);
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        throw Error(S("não foi possível gravar ") + arquivo + S(": ") + f.errorString());
    return arquivo;
}

nfe::RegistroVelnora registro(int codDiv, const DadosDocumento &d, const QString &arquivo,
                              qint64 bytes, bool integrado)
{
    nfe::RegistroVelnora r;
    r.codEmp = db::currentCompany();
    r.codDiv = codDiv;
    r.status = S("A");
    r.cnpj = d.cnpjDest;
    r.nf = d.nf.toInt();
    r.serie = d.serie;
    const QDateTime agora = QDateTime::currentDateTime();
    r.dtEmissao = QDateTime(agora.date(), QTime(0, 0));
    r.dtSaida = d.dtSaida.isEmpty()
                    ? QDateTime()
                    : QDateTime(QDate::fromString(d.dtSaida.left(10), Qt::ISODate), QTime(0, 0));
    r.tipoOper = S("0");
    r.chave = d.chave;
    r.protocolo = d.protocolo;
    r.justificativa = d.motivo;
    r.razaoEmit = RetiraApostrofos(RetiraAcentos(d.razaoEmit)).trimmed();
    r.ufEmit = d.ufEmit;
    r.cnpjDest = d.cnpjDest;
    r.razaoDest = RetiraApostrofos(d.razaoDest).trimmed();
    r.ufDest = d.ufDest;
    for (int i = 0; i < 14; ++i)
        r.totais[size_t(i)] = valor(d.totais.value(i));
    r.dtHora = QDateTime(agora.date(),
                         QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    r.usuario = RetiraApostrofos(usuarioAtual()).trimmed();
    r.arquivo = arquivo;
    r.tamanhoKB = ArredondaValor(double(bytes) / 1024.0, 3);
    r.integrado = integrado ? S("S") : S("N");
    return r;
}

// The portal's answer; empty after a failure, which is logged with `numero`.
QString posta(db::Database &db, int codDiv, const DadosDocumento &d, const QByteArray &xml,
              int numero, QList<Log> &logs, QString *paraLog = nullptr)
{
    try {
        const nfe::AcessoVelnora acesso = nfe::LeAcessoVelnora(db, codDiv);
        nfe::DocumentoVelnora doc;
        doc.url = acesso.url;
        doc.idCliente = acesso.idCliente;
        doc.codDiv = QString::number(codDiv);
        doc.cnpjEmit = d.cnpjDest;
        doc.nf = d.nf;
        doc.chave = d.chave;
        doc.serie = d.serie;
        doc.status = S("0");
        doc.dtEmissao = QDate::currentDate().toString(S("yyyy-MM-dd"));
        doc.dtSaida = d.dtSaida;
        doc.tipoOper = S("0");
        doc.protocolo = d.protocolo;
        doc.justificativa = d.motivo;
        doc.razaoEmit = d.razaoEmit;
        doc.ufEmit = d.ufEmit;
        doc.cnpjDest = d.cnpjDest;
        doc.razaoDest = d.razaoDest;
        doc.ufDest = d.ufDest;
        doc.totais = d.totais;
        doc.xml = QString::fromUtf8(xml);
        const QString resposta = nfe::CriaClienteVelnora()->InserirDocumento(doc);
        // An answer that echoes the credential is logged without it.
        if (paraLog) {
            *paraLog = resposta.trimmed();
            if (!acesso.idCliente.isEmpty())
                paraLog->replace(acesso.idCliente, S("********"));
        }
        return resposta;
    } catch (const std::exception &e) {
        logs << Log{S("Falha ao inserir no WebService (%1). Msg Org: ").arg(numero) +
                        errorMessage(e),
                    d.nf, d.chave};
        return QString();
    }
}

struct Pendente {
    qint64 codigo;
    int codDiv;
    QString nf, chave;
};

// A row being sent is marked 'E' with the moment of its claim in DT_HORA. The portal's call
// ends within a minute; a claim older than this was left by a desk that stopped midway, and
// the row is pending again.
constexpr int kMinutosDaReserva = 10;

QDateTime agoraEmSegundos()
{
    const QDateTime agora = QDateTime::currentDateTime();
    return QDateTime(agora.date(),
                     QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
}

// Claims the row for this desk in a short transaction of its own, so the portal is called with
// no lock held and a second desk sees the claim and leaves the row. Hands back the DT_HORA the
// row held, for a failed call to put back; nothing when the row is not pending.
std::optional<QVariant> reservaPendente(db::Database &db, const Pendente &p)
{
    std::optional<QVariant> anterior;
    db::runWithRetries(db, [&] {
        anterior.reset();
        db::Transaction tx(db);
        QSqlQuery linha =
            db::lockRows(db,
                         S("SELECT INTEGRADO, DT_HORA FROM NF_VELNORA WHERE COD_INTEGRACAO = ? AND "
                           "COD_EMP = ?"),
                         {p.codigo, db::currentCompany()});
        if (!linha.next())
            return;
        const QString integrado = linha.value(0).toString().trimmed();
        const QDateTime desde = db::toDateTime(linha.value(1));
        const bool abandonada =
            integrado == u"E" &&
            (!desde.isValid() || desde.addSecs(60 * kMinutosDaReserva) < agoraEmSegundos());
        if (integrado != u"N" && !abandonada)
            return;
        const QVariant dtHora = abandonada ? QVariant() : linha.value(1);
        linha.finish();
        db.write(S("UPDATE NF_VELNORA SET INTEGRADO = 'E', DT_HORA = ? WHERE COD_INTEGRACAO = ?"),
                 {agoraEmSegundos(), p.codigo});
        tx.commit();
        anterior = dtHora;
    });
    return anterior;
}

// A call that did not post gives the row back to the pending ones, as it was.
void liberaPendente(db::Database &db, const Pendente &p, const QVariant &dtHora)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.write(S("UPDATE NF_VELNORA SET INTEGRADO = 'N', DT_HORA = ? WHERE COD_INTEGRACAO = ? "
                   "AND INTEGRADO = 'E'"),
                 {dtHora, p.codigo});
        tx.commit();
    });
}

// The file's document, posted; empty after a failure, which is logged.
QString postaCopia(db::Database &db, const Pendente &p, QList<Log> &logs)
{
    QFile f(ArquivoCopiaVelnora(p.chave));
    if (!f.open(QIODevice::ReadOnly)) {
        logs << Log{S("Falha ao inserir no WebService (4). Msg Org: ") + f.errorString(), p.nf,
                    p.chave};
        return QString();
    }
    const QByteArray xml = f.readAll();
    f.close();
    DadosDocumento d;
    try {
        d = leDocumento(xml);
    } catch (const std::exception &e) {
        logs << Log{S("Falha ao inserir no WebService (4). Msg Org: ") + errorMessage(e), p.nf,
                    p.chave};
        return QString();
    }
    return posta(db, p.codDiv, d, xml, 5, logs);
}

// Posts one pending row: claimed in a short transaction, posted with no transaction open,
// recorded in another short one. A desk that reads the row after the claim leaves it. True
// when this call posted it.
bool postaPendente(db::Database &db, const Pendente &p, QList<Log> &logs)
{
    const std::optional<QVariant> dtHora = reservaPendente(db, p);
    if (!dtHora)
        return false;
    bool postado = false;
    try {
        postado = postaCopia(db, p, logs) == kSucesso;
    } catch (...) {
        liberaPendente(db, p, *dtHora);
        throw;
    }
    if (!postado) {
        liberaPendente(db, p, *dtHora);
        return false;
    }
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            db.write(S("UPDATE NF_VELNORA SET INTEGRADO = 'S', DT_HORA = ?, USUARIO = ? WHERE "
                       "COD_INTEGRACAO = ? AND INTEGRADO = 'E'"),
                     {agoraEmSegundos(), RetiraApostrofos(usuarioAtual()).left(30), p.codigo});
            tx.commit();
        });
    } catch (const std::exception &e) {
        // Posted but not recorded: the claim stays until it is abandoned, rather than the row
        // going back to pending and being posted again at once.
        logs << Log{S("Falha ao atualizar Controle de Envio Velnora (6). Msg Org: ") +
                        errorMessage(e),
                    p.nf, p.chave};
        return false;
    }
    QFile::remove(ArquivoCopiaVelnora(p.chave));
    return true;
}

} // namespace

void RegistraFalhaVelnora(const QString &mensagem)
{
    grava({Log{mensagem, QString(), QString()}});
}

bool VelnoraAtivaFilial(db::Database &db, int codDiv)
{
    return db.scalar(S("SELECT VELNORA_ATIVA FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"), {codDiv})
               .toString()
               .trimmed() == u"S";
}

int ContaPendentesVelnora(db::Database &db)
{
    return db
        .scalar(S("SELECT COUNT(*) FROM NF_VELNORA WHERE COD_EMP = ? AND TIPO_OPER = '0' "
                  "AND INTEGRADO = 'N'"),
                {db::currentCompany()})
        .toInt();
}

QString TextoPendentesVelnora(int quantidade)
{
    return S("Existe(m) ") + QString::number(quantidade) + S(" NFe(s) para envio.");
}

QString ArquivoCopiaVelnora(const QString &chave)
{
    QString digitos;
    for (const QChar c : chave)
        if (c.isDigit())
            digitos += c;
    return homePath(S("XMLs_Entrada_Velnora/NFE_ENTRADA_") + digitos + S(".xml"));
}

void EnviaDocumentoVelnora(db::Database &db, int codDiv, const QByteArray &xml,
                           const ProgressoVelnora &progresso)
{
    const QVariant ativa =
        db.scalar(S("SELECT COALESCE(VELNORA_ATIVA, '') FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"),
                  {codDiv});
    if (ativa.isNull())
        return;
    avanca(progresso, 1, 4, S("1/4 - Adicionando Parâmetros."));
    if (ativa.toString().trimmed() != u"S")
        return;
    QList<Log> logs;
    DadosDocumento d;
    try {
        d = leDocumento(xml);
    } catch (const std::exception &e) {
        logs << Log{S("Falha ao inserir no WebService (1). Msg Org: ") + errorMessage(e), {}, {}};
        grava(logs);
        return;
    }
    avanca(progresso, 2, 4, S("2/4 - Depositando arquivo no Repositório."));
    QString respostaLog;
    const QString resposta = posta(db, codDiv, d, xml, 1, logs, &respostaLog);
    const bool integrado = resposta == kSucesso;
    QString arquivo = ArquivoCopiaVelnora(d.chave);
    try {
        if (!integrado) {
            logs << Log{S("Falha ao inserir no WebService (2). Msg Org: ") + respostaLog, d.nf,
                        d.chave};
            guardaCopia(d.chave, xml);
        }
        avanca(progresso, 3, 4, S("3/4 - Atualizando Banco de Dados."));
        nfe::InsereRegistroVelnora(db, registro(codDiv, d, arquivo, xml.size(), integrado));
    } catch (const std::exception &e) {
        logs << Log{S("Falha ao inserir no banco de dados local (3). Msg Org: ") + errorMessage(e),
                    d.nf, d.chave};
    }
    avanca(progresso, 4, 4, S("4/4 - Integração concluída com sucesso!"));
    grava(logs);
}

void GuardaDocumentoVelnora(db::Database &db, int codDiv, const QByteArray &xml)
{
    QList<Log> logs;
    DadosDocumento d;
    try {
        d = leDocumento(xml);
        const QString arquivo = guardaCopia(d.chave, xml);
        nfe::InsereRegistroVelnora(db, registro(codDiv, d, arquivo, xml.size(), false));
    } catch (const std::exception &e) {
        logs << Log{S("Falha ao inserir no banco de dados local (7). Msg Org: ") + errorMessage(e),
                    d.nf, d.chave};
    }
    grava(logs);
}

ResultadoPendentesVelnora EnviaPendentesVelnora(db::Database &db, const ProgressoVelnora &progresso)
{
    QList<Pendente> pendentes;
    {
        QSqlQuery q =
            db.exec(S("SELECT COD_INTEGRACAO, COD_DIV, NF, CHAVEACESSO FROM NF_VELNORA "
                      "WHERE COD_EMP = ? AND TIPO_OPER = '0' AND (INTEGRADO = 'N' OR "
                      "(INTEGRADO = 'E' AND (DT_HORA IS NULL OR DT_HORA < ?))) "
                      "ORDER BY COD_INTEGRACAO"),
                    {db::currentCompany(), agoraEmSegundos().addSecs(-60 * kMinutosDaReserva)});
        while (q.next())
            pendentes << Pendente{q.value(0).toLongLong(), q.value(1).toInt(),
                                  q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
    }
    ResultadoPendentesVelnora r;
    r.lidos = int(pendentes.size());
    int n = 0;
    for (const Pendente &p : pendentes) {
        QList<Log> logs;
        try {
            if (VelnoraAtivaFilial(db, p.codDiv) && postaPendente(db, p, logs))
                ++r.enviados;
        } catch (const std::exception &e) {
            logs << Log{S("Falha ao atualizar Controle de Envio Velnora (6). Msg Org: ") +
                            errorMessage(e),
                        p.nf, p.chave};
        }
        grava(logs);
        avanca(progresso, ++n, r.lidos, QString());
    }
    return r;
}

} // namespace tarvo::receipt
