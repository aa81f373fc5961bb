// The SINTEGRA run: checks, order of the records, counting, the progress log, records 10, 11
// and 90, and the file written whole.
#include "taxbooks/sintegra_file.h"

#include "taxbooks/sintegra_run_context.h"

#include "framework/app/job_runner.h"
#include "framework/core/app_home.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/records/delimited_record.h"
#include "invoicing/situacao_nota.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

const QChar kCR(u'\r');

QString agora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

db::RowSet filialDaEmpresa(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                          {empresa, filial});
    return db::RowSet::fromQuery(q);
}

// Records 10 and 11 replace the error log with their own block, without the leading CR.
QString blocoEstabelecimento(const QList<CampoSintegra> &campos)
{
    QStringList linhas;
    for (const CampoSintegra &c : campos)
        linhas << QString::fromUtf8(c.rotulo) + c.valor;
    return linhas.join(kCR);
}

bool geraRegistro10(ExecucaoSintegra &x, const db::RowSet &filial)
{
    const QList<CampoSintegra> campos{
        {"    CNPJ: ", textoSintegra(filial.value(0, QStringLiteral("CNPJ")))},
        {"    IE: ", textoSintegra(filial.value(0, QStringLiteral("IE")))},
        {"    Nome: ", textoSintegra(filial.value(0, QStringLiteral("RAZAO_SOCIAL")))},
        {"    Municipio: ", textoSintegra(filial.value(0, QStringLiteral("CIDADE")))},
        {"    UF: ", textoSintegra(filial.value(0, QStringLiteral("UF")))},
        {"    Fax: ", textoSintegra(filial.value(0, QStringLiteral("FAX")))},
        {"    Data Inicial: ", dataSintegra(x.iniMes)},
        {"    Data Final: ", dataSintegra(x.fimMes)},
        {"    Cod. Convênio: ", QStringLiteral("3")},
        {"    Cod. Natureza: ", QString::number(x.p.natureza)},
        {"    Cod. Finalidade: ", QString::number(x.p.finalidade)},
    };
    QStringList args;
    for (const CampoSintegra &c : campos)
        args << c.valor;
    if (x.gravaLinha(x.writer.registro(QStringLiteral("10"), args)))
        return true;
    x.erros = blocoEstabelecimento(campos);
    return false;
}

bool geraRegistro11(ExecucaoSintegra &x, const db::RowSet &filial)
{
    const QList<CampoSintegra> campos{
        {"    Logradouro: ", textoSintegra(filial.value(0, QStringLiteral("ENDERECO")))},
        {"    Número: ", textoSintegra(filial.value(0, QStringLiteral("NUMERO")))},
        {"    Complemento: ", textoSintegra(filial.value(0, QStringLiteral("COMPLEMENTO")))},
        {"    Bairro: ", textoSintegra(filial.value(0, QStringLiteral("BAIRRO")))},
        {"    Cep: ", textoSintegra(filial.value(0, QStringLiteral("CEP")))},
        {"    Contato: ", x.p.contato.trimmed()},
        {"    Telefone: ", textoSintegra(filial.value(0, QStringLiteral("TELEFONES")))},
    };
    QStringList args;
    for (const CampoSintegra &c : campos)
        args << c.valor;
    if (x.gravaLinha(x.writer.registro(QStringLiteral("11"), args)))
        return true;
    x.erros = blocoEstabelecimento(campos);
    return false;
}

void logEstabelecimento(ExecucaoSintegra &x, const char *tipo, bool ok)
{
    const QString t = QString::fromLatin1(tipo);
    if (ok)
        x.log(u8("1 Registro tipo %1 gerado com sucesso.").arg(t), CorLogSintegra::Verde);
    else
        x.log(u8("Erro durante criação do Registro tipo %1.").arg(t) + kCR +
                  u8(" Log de Erros: ") + kCR + x.erros,
              CorLogSintegra::Vermelho);
}

void logGrupo(ExecucaoSintegra &x, const char *codigo, const ContagemGrupoSintegra &g)
{
    const QString c = QString::fromUtf8(codigo);
    if (g.gravados > 0)
        x.log(QString::number(g.gravados) + u8(" Registro(s) tipo ") + c +
                  u8(" gerado(s) com sucesso."),
              CorLogSintegra::Verde);
    if (g.recusados > 0)
        x.log(QString::number(g.recusados) + u8(" Registro(s) tipo ") + c +
                  u8(" não gerado(s) por Erro") + kCR + u8(" Log de Erros: ") + x.erros,
              CorLogSintegra::Vermelho);
}

using Grupo = bool (*)(ExecucaoSintegra &, ContagemGrupoSintegra &);

void rodaGrupo(ExecucaoSintegra &x, const char *codigo, Grupo grupo)
{
    x.checkCancel();
    ContagemGrupoSintegra g;
    grupo(x, g);
    logGrupo(x, codigo, g);
}

// The records in file order, then the file put in place.
void escreveArquivo(ExecucaoSintegra &x)
{
    const db::RowSet filial = filialDaEmpresa(x.db, x.p.empresa, x.p.filial);
    x.writer.inicia();
    logEstabelecimento(x, "10", geraRegistro10(x, filial));
    logEstabelecimento(x, "11", geraRegistro11(x, filial));
    rodaGrupo(x, "50", GeraRegistro50);
    if (x.p.registro53)
        rodaGrupo(x, "53", GeraRegistro53);
    rodaGrupo(x, "54", GeraRegistro54);
    if (!x.p.somenteSaidasUf) {
        rodaGrupo(x, "60 M", GeraRegistro60M);
        rodaGrupo(x, "61", GeraRegistro61);
        rodaGrupo(x, "61 R", GeraRegistro61R);
    }
    if (x.p.registro70)
        rodaGrupo(x, "70", GeraRegistro70);
    if (x.p.registro74)
        rodaGrupo(x, "74", GeraRegistro74);
    x.checkCancel();
    ContagemGrupoSintegra g75;
    bool falhou75 = false;
    GeraRegistro75(x, g75, falhou75);
    if (!falhou75)
        logGrupo(x, "75", g75);
    if (x.p.registro88Ean) {
        // Without the product list there is nothing to attach bar codes to.
        if (falhou75)
            x.log(u8("Registros tipo 88 EAN não gerados: a pesquisa de produtos falhou."),
                  CorLogSintegra::Vermelho);
        else
            rodaGrupo(x, "88 EAN", GeraRegistro88EAN);
    }
    const bool ok90 = x.gravaLinha(x.writer.registro90());
    x.log(ok90 ? u8("1 Registro(s) tipo 90 gerado(s) com sucesso.")
               : u8("Erro durante criação do Registro tipo 90"),
          ok90 ? CorLogSintegra::Verde : CorLogSintegra::Vermelho);
    if (!ok90)
        throw Error(u8("Erro durante criação do Registro tipo 90"));
    x.checkCancel();
    const bool existia = QFileInfo::exists(x.p.arquivo);
    x.concluiArquivo();
    if (existia)
        x.log(u8("Arquivo de saída existente excluído: ") + x.p.arquivo,
              CorLogSintegra::Vermelho);
    x.log(u8("Arquivo de saída criado: ") + x.p.arquivo, CorLogSintegra::Verde);
}

} // namespace

QString NumeroDocumentoSintegra(const QString &numero)
{
    return numero.size() > 6 ? numero.right(6).trimmed() : numero;
}

QString SituacaoSaidaSintegra(const QString &flag, const QString &situacao,
                              const QString &status, const QString &protocolo)
{
    // Cancelled at the authority counts before the ERP's reversal, as in every other file.
    if (flag.trimmed() != QLatin1String("I") || invoicing::NotaCancelada(flag, status))
        return QStringLiteral("S");
    const bool denegada = situacao.trimmed() == QLatin1String("8");
    const bool status2 = status.trimmed() == QLatin1String("2");
    if (denegada && status2)
        return QStringLiteral("2");
    if (!denegada && !status2)
        return protocolo.trimmed().isEmpty() ? QStringLiteral("4") : QStringLiteral("N");
    return QStringLiteral("S");
}

QList<int> ContadoresDocumento60I(int contadorInicial, const QList<int> &itens)
{
    QList<int> r;
    int contador = contadorInicial;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (i > 0 && itens[i] == 1)
            ++contador;
        r << contador;
    }
    return r;
}

RecusaSintegra ConfereParametrosSintegra(db::Database &db, const ParametrosSintegra &p)
{
    if (p.filial <= 0)
        return {u8("Informe a filial"), QStringLiteral("dblckFilial")};
    const db::RowSet filial = filialDaEmpresa(db, p.empresa, p.filial);
    if (textoSintegra(filial.value(0, QStringLiteral("COD_CFO"))).isEmpty())
        return {u8("CFOP de operação interna não está cadastrado na filial"), QString()};
    if (p.contato.trimmed().isEmpty())
        return {u8("Contato de geração do arquivo deve ser informado!"),
                QStringLiteral("edtContato")};
    if (p.somenteSaidasUf && p.uf.trimmed().isEmpty())
        return {u8("Selecione a UF para emissão das Notas Fiscais de saídas!"),
                QStringLiteral("dblckEstado")};
    if (p.registro74) {
        const QString mes = p.mesInventario.trimmed();
        if (mes.size() != 7)
            return {u8("Informe mês e ano base para o Inventário!"), QStringLiteral("mskedtInv")};
        bool ok = false;
        const int m = mes.left(2).toInt(&ok);
        if (!ok || m < 1 || m > 12)
            return {u8("Informação de data incorreta para Inventário!"),
                    QStringLiteral("mskedtInv")};
    }
    if (p.arquivo.trimmed().isEmpty())
        return {u8("Informe o diretório de saída"), QStringLiteral("edtArqSaida")};
    if (p.dataIni > p.dataFim)
        return {u8("A data inicial é maior que a data final"), QStringLiteral("dtpDtIni")};
    return {};
}

void GeraArquivoNCM(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT NBM FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                         " AND COALESCE(NBM, '') <> '' ORDER BY NBM"),
                          {empresa});
    QString texto = u8("Códigos NCM para validação da DLL do Sintegra.") + QStringLiteral("\r\n");
    while (q.next())
        texto += q.value(0).toString().trimmed() + QStringLiteral("\r\n");
    records::gravaArquivoCompleto(homePath(QStringLiteral("NCM.RES")), toCp1252(texto));
}

ResultadoSintegra GeraSintegra(db::Database &db, const ParametrosSintegra &p,
                               const LogSintegra &log)
{
    ResultadoSintegra r;
    log(u8("Geração de arquivo magnético do SIntegra iniciada em ") + agora(),
        CorLogSintegra::Azul);
    jobs::Job job;
    job.titulo = u8("Convênio 57/95 - Sintegra");
    job.banco = &db;
    job.trabalho = [&](db::Database &banco, jobs::JobControl &control) {
        ExecucaoSintegra x(banco, p, log, &control);
        try {
            escreveArquivo(x);
            r.gerado = true;
        } catch (...) {
            r.gravados = x.gravados;
            r.recusados = x.recusados;
            throw;
        }
        r.gravados = x.gravados;
        r.recusados = x.recusados;
    };
    const jobs::JobOutcome outcome = jobs::runJob(job);
    if (!outcome.concluido()) {
        r.gerado = false;
        const QString motivo =
            outcome.cancelado() ? u8("geração cancelada pelo usuário") : outcome.mensagem;
        log(u8("Arquivo de saída não gerado (o arquivo anterior foi mantido): ") + motivo,
            CorLogSintegra::Vermelho);
    }
    if (r.gravados > 0)
        log(QString::number(r.gravados) + u8(" Registro(s) gerado(s) com sucesso."),
            CorLogSintegra::Azul);
    if (r.recusados > 0)
        log(QString::number(r.recusados) + u8(" Registro(s) não gerado(s) por Erro."),
            CorLogSintegra::Azul);
    log(u8("Geração de arquivo magnético do SIntegra concluída em ") + agora(),
        CorLogSintegra::Azul);
    return r;
}

// ---- the shared context ----

ExecucaoSintegra::ExecucaoSintegra(db::Database &banco, const ParametrosSintegra &params,
                                   const LogSintegra &log, jobs::JobControl *control)
    : db(banco), p(params), log_(log), control_(control)
{
    iniMes = QDate(p.dataIni.year(), p.dataIni.month(), 1);
    fimMes = QDate(p.dataFim.year(), p.dataFim.month(), 1).addMonths(1).addDays(-1);
}

void ExecucaoSintegra::log(const QString &texto, CorLogSintegra cor) const
{
    if (log_)
        log_(texto, cor);
}

void ExecucaoSintegra::checkCancel() const
{
    if (control_)
        control_->checkCancel();
}

bool ExecucaoSintegra::gravaLinha(const QString &resultado)
{
    if (SintegraWriter::recusado(resultado)) {
        log(SintegraWriter::mensagemRecusa(resultado), CorLogSintegra::Vermelho);
        ++recusados;
        return false;
    }
    pendente_ += toCp1252(resultado) + QByteArrayLiteral("\r\n");
    if (pendente_.size() >= (1 << 16))
        descarrega();
    gravados += int(resultado.count(QLatin1Char('\n'))) + 1;
    return true;
}

void ExecucaoSintegra::falhaGravacao()
{
    const QString motivo = arquivo_ ? arquivo_->errorString() : QString();
    arquivo_.reset();
    throw Error(QStringLiteral("ERRO ao gravar o arquivo %1!\nMsg.Original: %2")
                    .arg(p.arquivo, motivo));
}

void ExecucaoSintegra::descarrega()
{
    if (!arquivo_) {
        arquivo_ = std::make_unique<QSaveFile>(p.arquivo);
        if (!arquivo_->open(QIODevice::WriteOnly))
            falhaGravacao();
    }
    if (arquivo_->write(pendente_) != pendente_.size())
        falhaGravacao();
    pendente_.clear();
}

void ExecucaoSintegra::concluiArquivo()
{
    descarrega();
    if (!arquivo_->commit())
        falhaGravacao();
    arquivo_.reset();
}

bool ExecucaoSintegra::registra(const QString &tipo, const QList<CampoSintegra> &campos,
                                ContagemGrupoSintegra &grupo)
{
    QStringList args;
    for (const CampoSintegra &c : campos)
        if (c.doRegistro)
            args << c.valor;
    if (gravaLinha(writer.registro(tipo, args))) {
        ++grupo.gravados;
        return true;
    }
    ++grupo.recusados;
    erros += kCR;
    QStringList linhas;
    for (const CampoSintegra &c : campos)
        if (c.rotulo)
            linhas << QString::fromUtf8(c.rotulo) + c.valor;
    erros += linhas.join(kCR);
    return false;
}

QString dataSintegra(const QVariant &v)
{
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QString)
        d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    else
        d = v.toDateTime().date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString valorSintegra(double v)
{
    return QString::number(ArredondaValor(v, 2), 'f', 2).replace(QLatin1Char('.'),
                                                                  QLatin1Char(','));
}

QString quantidadeSintegra(double v)
{
    return QString::number(ArredondaValor(v, 3), 'f', 3).replace(QLatin1Char('.'),
                                                                  QLatin1Char(','));
}

QString textoSintegra(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace tarvo::taxbooks
