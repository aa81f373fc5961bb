#include "nfe/nfe_velnora.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/app_home.h"
#include "framework/core/cp1252.h"
#include "framework/core/decimal_text.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/tdm_nfe.h"
#include "nfe/velnora_http_client.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

const QString kSucesso = QStringLiteral("Sucesso!");
const QString kTabela = QStringLiteral("NF_VELNORA");

const char *const kColunasTotais[14] = {"VBC",    "VICMS",   "VBCST",  "VST", "VPROD",
                                        "VFRETE", "VSEG",    "VDESC",  "VII", "VIPI",
                                        "VPIS",   "VCOFINS", "VOUTRO", "VNF"};

FabricaClienteVelnora &fabrica()
{
    static FabricaClienteVelnora f;
    return f;
}

QString texto(const db::Dataset &d, const char *coluna)
{
    const db::Field *f = d.FindField(QString::fromLatin1(coluna));
    return f ? f->Value().toString().trimmed() : QString();
}

QString usuarioLogado(TdmNFe &dm)
{
    const db::Dataset &u = dm.adodtsUsuario;
    if (!u.Active() || u.IsEmpty())
        return QString();
    return texto(u, "NOME");
}

// The answer may echo what was sent; the credential never goes further than the portal.
QString semCredencial(QString text, const QString &idCliente)
{
    const QString id = idCliente.trimmed();
    if (!id.isEmpty())
        text.replace(id, QStringLiteral("********"));
    return text;
}

// A text of the callers as a date-time: "yyyy-mm-dd" with or without the time, the NF-e form
// with "T" and a zone (the issuer's wall time is kept), or "dd/mm/yyyy" with or without the
// time. Empty gives no date; anything else throws.
QDateTime leDataHora(const QString &valor)
{
    QString t = valor.trimmed();
    if (t.isEmpty())
        return QDateTime();
    static const QRegularExpression zona(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$"));
    if (t.size() > 10 && t.at(10) == QLatin1Char('T')) {
        t.remove(zona);
        t[10] = QLatin1Char(' ');
    }
    static const char *const formatos[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
        "dd/MM/yyyy HH:mm:ss",     "dd/MM/yyyy HH:mm",    "dd/MM/yyyy"};
    for (const char *formato : formatos) {
        const QString f = QString::fromLatin1(formato);
        if (f.contains(QLatin1Char(':'))) {
            const QDateTime dt = QDateTime::fromString(t, f);
            if (dt.isValid())
                return dt;
        } else {
            const QDate d = QDate::fromString(t, f);
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        }
    }
    throw ConversionError(QStringLiteral("Data inválida: %1").arg(valor));
}

// An amount of the callers: "," or "." for the decimals, empty for 0.
double leValor(const QString &valor)
{
    QString t = valor.trimmed();
    if (t.isEmpty())
        return 0;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    if (!parseDecimal(t, v))
        throw ConversionError(QStringLiteral("Valor inválido: %1").arg(valor));
    return v;
}

int leInteiro(const QString &valor)
{
    bool ok = false;
    const int v = valor.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Número inválido: %1").arg(valor));
    return v;
}

// Both engines keep the same text: what does not fit the column is cut.
QVariant cabe(const QString &valor, const char *coluna)
{
    int largura = -1;
    if (const db::TableDef *t = db::findTable(kTabela))
        if (const db::ColumnDef *c = t->column(QString::fromLatin1(coluna)))
            largura = c->length;
    return largura > 0 ? valor.left(largura) : valor;
}

QVariant dataHora(const QDateTime &dt)
{
    return dt.isValid() ? QVariant(dt) : QVariant(QMetaType(QMetaType::QDateTime));
}

QString dataParaPortal(const db::Field &f)
{
    if (f.IsNull())
        return QString();
    const QDateTime dt = f.AsDateTime();
    if (!dt.isValid())
        return QString();
    return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                    : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// What the portal receives: every text trimmed but the XML, the names without apostrophes.
DocumentoVelnora paraPortal(const DocumentoVelnora &d)
{
    DocumentoVelnora p = d;
    for (QString *s : {&p.url, &p.idCliente, &p.codDiv, &p.cnpjEmit, &p.nf, &p.chave, &p.serie,
                       &p.status, &p.dtEmissao, &p.dtSaida, &p.tipoOper, &p.protocolo,
                       &p.justificativa, &p.ufEmit, &p.cnpjDest, &p.ufDest, &p.arquivo})
        *s = s->trimmed();
    p.razaoEmit = RetiraApostrofos(d.razaoEmit).trimmed();
    p.razaoDest = RetiraApostrofos(d.razaoDest).trimmed();
    for (QString &t : p.totais)
        t = t.trimmed();
    return p;
}

RegistroVelnora registroDe(TdmNFe &dm, const DocumentoVelnora &d, const QString &integrado)
{
    RegistroVelnora r;
    r.codEmp = dm.currentCompany();
    r.codDiv = leInteiro(d.codDiv);
    r.status = ConverteStatusVelnora(d.status);
    r.cnpj = d.cnpjEmit.trimmed();
    const QString nf = d.nf.trimmed();
    r.nf = nf.isEmpty() ? 0 : leInteiro(nf);
    r.serie = d.serie.trimmed();
    r.dtEmissao = leDataHora(d.dtEmissao);
    r.dtSaida = leDataHora(d.dtSaida);
    r.tipoOper = d.tipoOper.trimmed();
    r.chave = d.chave.trimmed();
    r.protocolo = d.protocolo.trimmed();
    r.justificativa = d.justificativa.trimmed();
    r.razaoEmit = RetiraAcentosNFe(dm, d.razaoEmit.trimmed()).trimmed();
    r.ufEmit = d.ufEmit.trimmed();
    r.cnpjDest = d.cnpjDest.trimmed();
    r.razaoDest = RetiraApostrofos(d.razaoDest.trimmed()).trimmed();
    r.ufDest = d.ufDest.trimmed();
    for (int i = 0; i < 14; ++i)
        r.totais[size_t(i)] = leValor(d.totais.value(i));
    const QDateTime agora = QDateTime::currentDateTime();
    r.dtHora = QDateTime(agora.date(),
                         QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    r.usuario = RetiraApostrofos(usuarioLogado(dm)).trimmed();
    r.inutilizacaoInicio = d.inutilizacaoInicio;
    r.inutilizacaoFinal = d.inutilizacaoFinal;
    r.arquivo = d.arquivo.trimmed();
    // A missing file makes the recording fail (and be logged), as the size cannot be read.
    r.tamanhoKB = TamanhoArquivoKB(r.arquivo);
    r.integrado = integrado;
    return r;
}

// The portal credential in the clear. It is kept sealed by the installation's secret store; a
// value an older version kept in the clear is sealed in its place once a workstation that holds
// the key reads it.
QString revelaIdCliente(db::Database &db, int codDiv, const QString &guardado)
{
    return db::revealClearCredential(db, guardado.trimmed(), [&](const QString &selado) {
               // Only the value read is replaced: another workstation may have sealed it first.
               db::Transaction tx(db);
               db.exec(QStringLiteral("UPDATE NFE_PARAMETROS SET ID_AUTENTICACAO_CLI = ? "
                                      "WHERE NFE_COD_DIV = ? AND ID_AUTENTICACAO_CLI = ?"),
                       {selado, codDiv, guardado});
               tx.commit();
           })
        .trimmed();
}

} // namespace

void instalaClienteVelnora(FabricaClienteVelnora f)
{
    fabrica() = std::move(f);
}

std::unique_ptr<ClienteVelnora> CriaClienteVelnora()
{
    if (fabrica())
        return fabrica()();
    return std::make_unique<ClienteVelnoraHttp>();
}

AcessoVelnora LeAcessoVelnora(db::Database &db, int codDiv)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT URL_WSVELNORA, ID_AUTENTICACAO_CLI FROM NFE_PARAMETROS "
                               "WHERE NFE_COD_DIV = ?"),
                {codDiv});
    AcessoVelnora a;
    if (q.next()) {
        a.url = q.value(0).toString().trimmed();
        const QString guardado = q.value(1).toString();
        q.finish();
        a.idCliente = revelaIdCliente(db, codDiv, guardado);
    }
    return a;
}

QString ConverteStatusVelnora(const QString &valor)
{
    static const struct {
        const char *codigo;
        const char *letra;
    } pares[] = {{"0", "A"}, {"1", "C"}, {"2", "D"}, {"4", "I"}};
    const QString t = valor.trimmed();
    for (const auto &p : pares) {
        if (t == QLatin1String(p.codigo))
            return QString::fromLatin1(p.letra);
        if (t == QLatin1String(p.letra))
            return QString::fromLatin1(p.codigo);
    }
    return QString();
}

QString LeArquivoTexto(const QString &arquivo)
{
    QFile f(arquivo.trimmed());
    if (arquivo.trimmed().isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
        return QString();
    // The documents are written in UTF-8; they go back to the portal as they were posted.
    return QString::fromUtf8(f.readAll());
}

QString GravaLogVelnora(TdmNFe &dm, const QString &mensagem, const QString &nf,
                        const QString &chave, const QString &arquivo, const QDateTime &momento)
{
    return GravaLogVelnoraUsuario(usuarioLogado(dm), mensagem, nf, chave, arquivo, momento);
}

QString GravaLogVelnoraUsuario(const QString &usuario, const QString &mensagem, const QString &nf,
                               const QString &chave, const QString &arquivo,
                               const QDateTime &momento)
{
    const QString pasta = homePath(QStringLiteral("Logs_Velnora"));
    const QDateTime quando = momento.isValid() ? momento : QDateTime::currentDateTime();
    // The number goes into the name untrimmed; a separator in it must not leave the folder.
    QString numero = nf;
    numero.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString base = QStringLiteral("Log_") + numero + QLatin1Char('_') +
                         quando.toString(QStringLiteral("dd_MM_yy_HH_mm_ss"));

    const QString estrelas(108, QLatin1Char('*'));
    const QStringList linhas = {
        estrelas,
        QStringLiteral("*** USUARIO       : ") + usuario.trimmed(),
        QStringLiteral("*** CHAVE ACESSO  : ") + chave.trimmed(),
        QStringLiteral("*** NOTA          : ") + nf.trimmed(),
        QStringLiteral("*** MENSAGEM      : ") + mensagem.trimmed(),
        QStringLiteral("*** ARQUIVO       : ") + arquivo.trimmed(),
        estrelas,
    };
    const QByteArray conteudo =
        toCp1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    QString falha;
    if (!QDir().mkpath(pasta)) {
        falha = QStringLiteral("não foi possível criar a pasta %1").arg(pasta);
    } else {
        // Entries of the same second get a sequence number instead of replacing each other.
        for (int seq = 1; seq < 10000; ++seq) {
            const QString nome = QDir(pasta).filePath(
                base + (seq == 1 ? QString() : QStringLiteral("_%1").arg(seq)) +
                QStringLiteral(".txt"));
            if (QFile::exists(nome))
                continue;
            QFile f(nome);
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                if (QFile::exists(nome))
                    continue; // taken meanwhile
                falha = f.errorString();
                break;
            }
            if (f.write(conteudo) != conteudo.size() || !f.flush()) {
                falha = f.errorString();
                f.close();
                f.remove();
                break;
            }
            f.close();
            return nome;
        }
        if (falha.isEmpty())
            falha = QStringLiteral("nomes esgotados para %1").arg(base);
    }
    MensagemSistema(QStringLiteral("Não foi possível criar o arquivo de log da Integração com "
                                   "Velnora. Msg Org: ") +
                        falha,
                    QStringLiteral("E"));
    return QString();
}

qint64 InsereRegistroVelnora(TdmNFe &dm, const RegistroVelnora &r)
{
    return InsereRegistroVelnora(dm.adoconn(), r);
}

qint64 InsereRegistroVelnora(db::Database &db, const RegistroVelnora &r)
{
    QStringList colunas = {QStringLiteral("COD_INTEGRACAO"),
                           QStringLiteral("COD_EMP"),
                           QStringLiteral("COD_DIV"),
                           QStringLiteral("STATUS"),
                           QStringLiteral("CNPJ"),
                           QStringLiteral("NF"),
                           QStringLiteral("SERIE"),
                           QStringLiteral("DT_EMISSAO"),
                           QStringLiteral("DT_SAIDA"),
                           QStringLiteral("TIPO_OPER"),
                           QStringLiteral("CHAVEACESSO"),
                           QStringLiteral("PROTOCOLO"),
                           QStringLiteral("JUSTIFICATIVA"),
                           QStringLiteral("RAZAO_SOCIAL_EMIT"),
                           QStringLiteral("UF_EMIT"),
                           QStringLiteral("CNPJ_DEST"),
                           QStringLiteral("RAZAO_SOCIAL_DEST"),
                           QStringLiteral("UF_DEST")};
    for (const char *c : kColunasTotais)
        colunas << QString::fromLatin1(c);
    colunas << QStringLiteral("DT_HORA") << QStringLiteral("USUARIO")
            << QStringLiteral("NUM_NF_INU_INICIO") << QStringLiteral("NUM_NF_INU_FINAL")
            << QStringLiteral("DIRETORIO_ARQ_XML") << QStringLiteral("TAMANHO_ARQ_KB")
            << QStringLiteral("INTEGRADO");
    const QString sql =
        QStringLiteral("INSERT INTO NF_VELNORA (%1) VALUES (%2)")
            .arg(colunas.join(QStringLiteral(", ")),
                 QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));

    db::Transaction tx(db);
    // Inside the caller's transaction a failure here must not spoil it.
    std::optional<db::Savepoint> sp;
    if (!tx.ownsTransaction())
        sp.emplace(db);
    const qint64 codigo = app::ProximoCodigo(db, QStringLiteral("COD_INTEGRACAO"), kTabela);
    QVariantList v = {codigo,
                      r.codEmp > 0 ? QVariant(r.codEmp) : QVariant(QMetaType(QMetaType::Int)),
                      r.codDiv,
                      cabe(r.status, "STATUS"),
                      cabe(r.cnpj, "CNPJ"),
                      r.nf,
                      cabe(r.serie, "SERIE"),
                      dataHora(r.dtEmissao),
                      dataHora(r.dtSaida),
                      cabe(r.tipoOper, "TIPO_OPER"),
                      cabe(r.chave, "CHAVEACESSO"),
                      cabe(r.protocolo, "PROTOCOLO"),
                      cabe(r.justificativa, "JUSTIFICATIVA"),
                      cabe(r.razaoEmit, "RAZAO_SOCIAL_EMIT"),
                      cabe(r.ufEmit, "UF_EMIT"),
                      cabe(r.cnpjDest, "CNPJ_DEST"),
                      cabe(r.razaoDest, "RAZAO_SOCIAL_DEST"),
                      cabe(r.ufDest, "UF_DEST")};
    for (double t : r.totais)
        v << ArredondaValor(t, 2);
    v << dataHora(r.dtHora) << cabe(r.usuario, "USUARIO") << r.inutilizacaoInicio
      << r.inutilizacaoFinal << cabe(r.arquivo, "DIRETORIO_ARQ_XML")
      << ArredondaValor(r.tamanhoKB, 3) << cabe(r.integrado, "INTEGRADO");
    db.exec(sql, v);
    if (sp)
        sp->release();
    tx.commit();
    return codigo;
}

void MarcaIntegradoVelnora(TdmNFe &dm, qint64 codIntegracao)
{
    dm.adoconn().exec(
        QStringLiteral("UPDATE NF_VELNORA SET INTEGRADO = 'S' WHERE COD_INTEGRACAO = ?"),
        {codIntegracao});
}

void PesquisaVelnora(TdmNFe &dm, int codEmp, bool soNaoIntegrados, int codDiv,
                     const FiltroVelnora &filtro)
{
    db::Dataset &v = dm.adodtsVelnora;
    v.Close();
    QString sql = v.sql();
    for (const char *corte : {" WHERE ", " ORDER BY "}) {
        const qsizetype at = sql.indexOf(QLatin1String(corte), 0, Qt::CaseInsensitive);
        if (at >= 0)
            sql.truncate(at);
    }
    sql += QStringLiteral(" WHERE NFE.COD_EMP = ? AND NFE.COD_DIV = ?");
    QVariantList params = {codEmp, codDiv};
    if (soNaoIntegrados) {
        sql += QStringLiteral(" AND NFE.INTEGRADO = ?");
        params << QStringLiteral("N");
    }
    if (filtro.emissaoDe) {
        sql += QStringLiteral(" AND NFE.DT_EMISSAO >= ?");
        params << QDateTime(*filtro.emissaoDe, QTime(0, 0));
    }
    if (filtro.emissaoAte) {
        // The last day is included whatever the time of the issue.
        sql += QStringLiteral(" AND NFE.DT_EMISSAO < ?");
        params << QDateTime(filtro.emissaoAte->addDays(1), QTime(0, 0));
    }
    if (filtro.nfDe) {
        sql += QStringLiteral(" AND NFE.NF >= ?");
        params << *filtro.nfDe;
    }
    if (filtro.nfAte) {
        sql += QStringLiteral(" AND NFE.NF <= ?");
        params << *filtro.nfAte;
    }
    sql += QStringLiteral(" ORDER BY NFE.COD_INTEGRACAO");
    v.setSql(sql);
    v.setParams(params);
    v.Open();
    v.First();
}

QString IntegraVelnora(TdmNFe &dm, bool naoGrava, const DocumentoVelnora &documento)
{
    const db::Dataset &param = dm.adodts_NFEParametros;
    if (param.IsEmpty() || texto(param, "VELNORA_ATIVA") != QLatin1String("S"))
        return QString();
    std::unique_ptr<ClienteVelnora> cliente = CriaClienteVelnora();

    QString resposta;
    bool falhou = false;
    try {
        resposta = cliente->InserirDocumento(paraPortal(documento));
    } catch (...) {
        falhou = true;
        resposta.clear();
    }
    const QString nf = documento.nf.trimmed();
    const QString chave = documento.chave.trimmed();
    // The first posting takes only the exact answer.
    const bool integrado = !falhou && resposta == kSucesso;
    if (!integrado)
        GravaLogVelnora(dm,
                        QStringLiteral("Falha ao inserir no WebService. Msg Org: ") +
                            semCredencial(resposta.trimmed(), documento.idCliente),
                        nf, chave, QString());

    if (!naoGrava) {
        try {
            InsereRegistroVelnora(
                dm,
                registroDe(dm, documento, integrado ? QStringLiteral("S") : QStringLiteral("N")));
        } catch (...) {
            GravaLogVelnora(dm, QStringLiteral("Falha ao inserir no banco de dados local."), nf,
                            chave, QString());
        }
    }
    return resposta;
}

void ReenviaRegistroVelnora(TdmNFe &dm, const QString &url, const QString &idCliente,
                            QString &resposta)
{
    const db::Dataset &v = dm.adodtsVelnora;
    auto campo = [&v](const char *nome) -> const db::Field & {
        return v.FieldByName(QString::fromLatin1(nome));
    };
    DocumentoVelnora d;
    d.url = url;
    d.idCliente = idCliente;
    d.codDiv =
        campo("COD_DIV").IsNull() ? QString() : QString::number(campo("COD_DIV").AsInteger());
    d.cnpjEmit = texto(v, "CNPJ");
    d.nf = campo("NF").IsNull() ? QString() : QString::number(campo("NF").AsInteger());
    d.chave = texto(v, "CHAVEACESSO");
    d.serie = texto(v, "SERIE");
    d.status = ConverteStatusVelnora(texto(v, "STATUS"));
    d.dtEmissao = dataParaPortal(campo("DT_EMISSAO"));
    d.dtSaida = dataParaPortal(campo("DT_SAIDA"));
    d.tipoOper = texto(v, "TIPO_OPER");
    d.protocolo = texto(v, "PROTOCOLO");
    d.justificativa = texto(v, "JUSTIFICATIVA");
    d.razaoEmit = texto(v, "RAZAO_SOCIAL_EMIT");
    d.ufEmit = texto(v, "UF_EMIT");
    d.cnpjDest = texto(v, "CNPJ_DEST");
    d.razaoDest = texto(v, "RAZAO_SOCIAL_DEST");
    d.ufDest = texto(v, "UF_DEST");
    for (const char *c : kColunasTotais) {
        const db::Field &f = campo(c);
        d.totais << (f.IsNull() ? QStringLiteral("0") : QString::number(f.AsFloat(), 'f', 2));
    }
    d.arquivo = texto(v, "DIRETORIO_ARQ_XML");
    d.xml = LeArquivoTexto(d.arquivo).trimmed();
    d.inutilizacaoInicio = campo("NUM_NF_INU_INICIO").AsInteger();
    d.inutilizacaoFinal = campo("NUM_NF_INU_FINAL").AsInteger();
    resposta = IntegraVelnora(dm, true, d);
}

QString ReenviaVelnora(TdmNFe &dm, const QString &url, const QString &idCliente)
{
    QString resposta;
    ReenviaRegistroVelnora(dm, url, idCliente, resposta);
    // A re-post takes the answer trimmed.
    if (resposta.trimmed() == kSucesso)
        MarcaIntegradoVelnora(
            dm, dm.adodtsVelnora.FieldByName(QStringLiteral("COD_INTEGRACAO")).AsLargeInt());
    return resposta;
}

} // namespace tarvo::nfe
