#include "salesforce/distribution/pacote_xml_conjunto_total.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/tdm_monitor_distrib.h"

#include <QSqlQuery>

#include <functional>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

PdaPacoteXml LePdaPacoteXml(db::Database &db, int empresa, const QString &idPda,
                            const QDate &hoje)
{
    QSqlQuery q = db.exec(u"SELECT TIPO_HISTORICO_VENDAS, QTDPEDFAT, PROD_VINCLSTPRECO,"
                          " FIL_PRONTA_ENTREGA, HAB_PRONTA_ENTREGA FROM PDAS_PDA"
                          " WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                          {empresa, idPda.trimmed()});
    if (!q.next())
        throw Error(u"PDA %1 não cadastrado."_s.arg(idPda.trimmed()));
    PdaPacoteXml pda;
    pda.empresa = empresa;
    pda.idPda = idPda.trimmed();
    pda.vendedor = GetVendedor(db, pda.idPda, empresa);
    if (!q.value(0).isNull())
        pda.tipoHistoricoVendas = q.value(0).toInt();
    pda.qtdPedFat = q.value(1).toInt();
    pda.prodVincLstPreco = q.value(2).toString();
    pda.filialProntaEntrega = q.value(3).toInt();
    pda.habProntaEntrega = q.value(4).toString();
    pda.hoje = hoje;
    QSqlQuery config = db.exec(u"SELECT ABREV_PROD, SINC_PROD_NEGZERADO FROM PDAS_CONFIG"
                               " WHERE COD_EMP = ?"_s,
                               {empresa});
    if (config.next()) {
        pda.abrevProd = config.value(0).toString();
        pda.sincProdNegZerado = config.value(1).toString();
    }
    // The stock parameters are the installation's.
    pda.habEmpenho = db.scalar(u"SELECT HAB_EMPENHO FROM CE_PARAMETRO"_s).toString();
    return pda;
}

ResultadoConjuntoTotalXml EscreveConjuntoTotalXml(db::Database &db, PacoteXml &pacote,
                                                  const PdaPacoteXml &pda)
{
    ResultadoConjuntoTotalXml resultado;
    // A section's log line: "always" ones are logged failed or not, with what they read.
    const auto secao = [&](const QString &legenda, bool sempre, const SecaoXml &layout,
                           const QString &textoErro, const std::function<db::RowSet()> &fonte) {
        int linhas = 0;
        const bool escrita = EscreveSecaoComumXml(pacote, layout, textoErro, [&] {
            db::RowSet r = fonte();
            linhas = int(r.size());
            return r;
        });
        resultado.secoesComErro += escrita ? 0 : 1;
        if (escrita || sempre)
            resultado.log << LinhaLogSecao{legenda, escrita ? linhas : 0};
        return escrita ? linhas : 0;
    };
    secao(u"Classes"_s, true, SecaoClassesXml(), u"Erro na geração das Classes"_s,
          [&] { return SP_ERP_CONSPDA_CLASSE(db, pda.empresa); });
    secao(u"Cidades"_s, true, SecaoCidadesXml(), u"Erro na geração das Cidades"_s,
          [&] { return SP_ERP_CONSPDA_CIDADES(db, pda.empresa); });
    secao(u"Condição de Pagamento"_s, true, SecaoCondPagtoXml(),
          u"Erro na geração da Cond. Pagto"_s,
          [&] { return SP_ERP_CONSPDA_CONDPAGTO(db, pda.empresa); });
    const bool produtos = pacote.escreveSecao(u"Erro na geração do Produtos"_s, [&] {
        const SP_ERP_CONSPDA_LISTAPRODUTOS_Args args{.PCOD_EMP = pda.empresa,
                                                     .PVENDEDOR = pda.vendedor,
                                                     .PPROD_VINCLSTPRC = pda.prodVincLstPreco,
                                                     .PCOD_FIL = pda.filialProntaEntrega,
                                                     .PHAB_PRONTAENTREGA = pda.habProntaEntrega,
                                                     .PDESC_PROD = pda.abrevProd};
        const db::RowSet lidos = pda.habEmpenho.trimmed() != u"N"
                                     ? SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(db, args)
                                     : SP_ERP_CONSPDA_LISTAPRODUTOS(db, args);
        resultado.produtos =
            int(LinhasProdutosDistribuidas(lidos, pda.sincProdNegZerado).size());
        return TextoSecaoProdutosXml(lidos, pda.sincProdNegZerado);
    });
    if (!produtos) {
        resultado.produtos = 0;
        ++resultado.secoesComErro;
    } else if (resultado.produtos > 0) {
        resultado.log << LinhaLogSecao{u"Produtos"_s, resultado.produtos};
    }
    resultado.clientes = secao(u"Clientes"_s, true, SecaoClienteXml(),
                               u"Erro na geração dos Clientes"_s, [&] {
                                   return SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(
                                       db, pda.empresa, pda.idPda, u"N"_s, pda.hoje);
                               });
    resultado.historico = EscreveHistoricoPedidosXml(db, pacote, pda);
    resultado.secoesComErro +=
        resultado.historico.escrito || !resultado.historico.contadores ? 0 : 1;
    if (resultado.historico.contadores)
        resultado.log << LinhaLogSecao{u"Pedidos"_s, resultado.historico.pedidos}
                      << LinhaLogSecao{u"Itens dos Pedidos"_s, resultado.historico.itens};
    secao(u"Roteiro de Visitas"_s, false, SecaoRoteiroVisitasXml(),
          u"Erro na geração do Roteiro de Visita"_s,
          [&] { return SP_ERP_CONSPDA_ROTEIRO_VISITA(db, pda.empresa, pda.vendedor); });
    resultado.windows = EscreveSecoesSomenteWindowsXml(db, pacote, pda);
    resultado.secoesComErro += resultado.windows.secoesComErro;
    resultado.log += resultado.windows.log;
    return resultado;
}

} // namespace tarvo::salesforce
