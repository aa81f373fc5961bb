/*
 * Holds the steps shared by the partner file generators: number masks, daily balances, parameter
 * reading, saving and the job around them. ExecutaGeracaoFabricante reads the rows first and calls
 * the writer only when there are some. Failures surface as Error with a message for the user.
 */
#include "integrations/arquivos_fabricante.h"

#include "framework/core/pasta_gravada.h"
#include "framework/db/database.h"
#include "integrations/kelloggs_parametros.h"

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

QString MascaraDecimalFabricante(double valor, int largura, QChar ponto)
{
    records::DelimitedRecord r(u'|');
    // Formatted through a throwaway record, with room to spare, so that the width is judged only
    // on the final text.
    r.decimal(valor, 2, 32, ponto);
    QString t = r.line();
    const QString zero = u"0"_s + ponto;
    // Drops the zero before the mark, keeping any sign: "0,50" becomes ",50" and "-0,50" becomes
    // "-,50". It precedes the width check, so ",50" fits in 3.
    if (t.startsWith(zero))
        t.remove(0, 1);
    else if (t.startsWith(u'-' + zero))
        t.remove(1, 1);
    if (t.size() > largura)
        throw Error(u"O valor %1 não cabe em %2 caracteres."_s.arg(t).arg(largura));
    return t;
}

void SemLinhasFabricante(bool vazio)
{
    if (vazio)
        throw Error(u"Não há dados para geração!"_s);
}

SaldosFabricante SaldosDiariosFabricante(db::Database &db, int empresa,
                                         const QHash<int, QList<int>> &produtosDaFilial,
                                         const QDate &inicio, const QDate &fim)
{
    SaldosFabricante saldos;
    // One reading per branch, covering all its products.
    for (auto it = produtosDaFilial.cbegin(); it != produtosDaFilial.cend(); ++it)
        saldos.insert(it.key(),
                      stock::SaldosDiariosProdutos(db, empresa, it.key(), it.value(), inicio, fim));
    return saldos;
}

void GravaArquivoFabricante(const QString &pasta, const QString &parceiro,
                            const std::function<QString()> &caminho,
                            const std::function<records::DelimitedFile()> &monta,
                            jobs::JobControl &controle)
{
    // Checked before the callbacks run, so a missing folder costs no reading or building.
    if (PastaGravada(pasta, u"DIR_ARQ_SERV"_s).isEmpty())
        throw Error(u"Necessário selecionar um diretório para a geração do arquivo, nos"
                    " parâmetros da Integração %1."_s.arg(parceiro));
    const QString destino = caminho();
    const records::DelimitedFile arquivo = monta();
    controle.checkCancel();
    arquivo.save(destino);
}

jobs::JobOutcome RodaArquivoFabricante(db::Database &db, const QString &parceiro,
                                       const TrabalhoFabricante &trabalho)
{
    jobs::Job job;
    job.titulo = u"Gerando arquivo "_s + parceiro;
    job.banco = &db;
    job.trabalho = trabalho;
    return jobs::runJob(job);
}

int BaseVendasFabricante(const ParametrosArquivosFabricante &par)
{
    return ParametroInteiroFabricante(par.PARAM_EST_NFPD, u"PARAM_EST_NFPD"_s);
}

bool SoProdutosAtivosFabricante(const ParametrosArquivosFabricante &par)
{
    // Any number other than 1 leaves the filter off.
    return ParametroInteiroFabricante(par.PARAM_ENV_PRODS, u"PARAM_ENV_PRODS"_s) == 1;
}

bool SoClientesAtivosFabricante(const ParametrosArquivosFabricante &par)
{
    return ParametroInteiroFabricante(par.PARAM_ENV_CLI, u"PARAM_ENV_CLI"_s) == 1;
}

jobs::JobOutcome ExecutaGeracaoFabricante(db::Database &db, const QString &parceiro,
                                          const LeituraFabricante &leitura,
                                          const TrabalhoFabricante &grava)
{
    return RodaArquivoFabricante(
        db, parceiro, [&](db::Database &banco, jobs::JobControl &controle) {
            controle.setStatus(u"Aguarde..."_s);
            bool comLinhas = false;
            try {
                comLinhas = leitura.le(banco);
            } catch (const jobs::JobCancelled &) {
                // A cancel passes through unchanged instead of being reported as a reading
                // failure.
                throw;
            } catch (const std::exception &e) {
                throw Error(u"Erro ao carregar Arquivo de %1. Msg Org: "_s.arg(leitura.arquivo) +
                            QString::fromUtf8(e.what()));
            }
            // Outside the try, so this message does not get the reading failure's prefix.
            if (!comLinhas)
                throw Error(u"Não há dados para geração!"_s);
            controle.setStatus(u"Exportando..."_s);
            grava(banco, controle);
        });
}

} // namespace tarvo::integrations
