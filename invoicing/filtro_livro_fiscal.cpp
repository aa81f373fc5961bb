#include "invoicing/filtro_livro_fiscal.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"

namespace tarvo::invoicing {

QString CodigoDaLinha(const QString &line)
{
    const qsizetype dash = line.indexOf(QLatin1Char('-'));
    return (dash < 0 ? line : line.left(dash)).trimmed();
}

int FilialDaLinha(const QString &line)
{
    return CodigoDaLinha(line).toInt();
}

bool PeriodoValido(const QDate &inicio, const QDate &fim)
{
    return inicio.isValid() && fim.isValid() && !(fim < inicio);
}

QString TodasFiliais(int branch)
{
    return branch == 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString EscolhaSaldo(int item)
{
    switch (item) {
    case 0:
        return QStringLiteral("S");
    case 1:
        return QStringLiteral("N");
    default:
        return QStringLiteral("T");
    }
}

int TipoDataCanceladas(bool cancelamento, int tipoFilial)
{
    return cancelamento ? 2 : tipoFilial;
}

QString CabecalhoData(int tipoData, const QString &emissao, const QString &saida)
{
    return tipoData == 1 ? saida : emissao;
}

QString TextoDebitoCredito(double saldo)
{
    const double v = ArredondaValor(saldo, 2);
    if (v > 0)
        return QStringLiteral("Crédito de ") + formatFloat(QStringLiteral("#,0.00"), v);
    if (v < 0)
        return QStringLiteral("Débito de ") + formatFloat(QStringLiteral("#,0.00"), -v);
    return {};
}

QString MensagemFalhaSintetico(bool entradas, const QString &original)
{
    return QStringLiteral("Erro ao realizar pesquisa do Livro Fiscal de ") +
           (entradas ? QStringLiteral("Entradas") : QStringLiteral("Saídas")) +
           QStringLiteral(" Sintético! Msg. Original: ") + original;
}

std::optional<db::RowSet> ExecutaConsultaFiscal(db::Database &db, const QString &titulo,
                                                const ConsultaFiscal &consulta)
{
    db::RowSet rows;
    jobs::Job job;
    job.titulo = titulo;
    job.banco = &db;
    job.trabalho = [&rows, &consulta](db::Database &conn, jobs::JobControl &control) {
        control.setStatus(QStringLiteral("Aguarde pesquisando ..."));
        control.checkCancel();
        rows = consulta(conn);
        control.checkCancel();
        control.advance();
    };
    const jobs::JobOutcome outcome = jobs::runJob(job);
    if (outcome.cancelado())
        return std::nullopt;
    if (outcome.falhou())
        throw Error(outcome.mensagem);
    return rows;
}

} // namespace tarvo::invoicing
