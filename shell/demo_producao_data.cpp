#include "shell/demo_producao_data.h"

#include "shell/demo_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "production/arvore_produtos.h"
#include "production/parametros_pcp.h"
#include "production/plano_vendas.h"
#include "production/postos_trabalho.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

int produto(db::Database &db, int empresa, const QString &descricao)
{
    const int codigo = db.scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                 " DESCRICAO = ?"_s,
                                 {empresa, descricao})
                           .toInt();
    if (codigo == 0)
        throw Error(u"Produto de demonstração ausente: %1."_s.arg(descricao));
    return codigo;
}

void exige(const production::RecusaPcp &r)
{
    if (!r.aceita())
        throw Error(r.mensagem);
}

} // namespace

void PreencheProducaoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const production::UsuarioPcp quem{who.company, who.user, who.name};
    const QDate hoje = db::DataHoraServidor(db).date();

    production::ParametroPcp parametro = production::NovoParametroPcp(db, who.company, 1);
    parametro.descricao = u"PLANEJAMENTO TRIMESTRAL DEMO"_s;
    parametro.dtPlanoIni = hoje;
    parametro.dtPlanoFim = hoje.addMonths(3);
    parametro.pedVdaNFat = u"S"_s;
    exige(production::GravaParametroPcp(db, parametro, quem));

    production::PostoTrabalho envase{.filial = 1, .descricao = u"LINHA DE ENVASE DEMO"_s};
    exige(production::GravaPostoTrabalho(db, envase, quem));
    production::PostoTrabalho misturador{.filial = 1, .descricao = u"MISTURADOR DEMO"_s,
                                         .equipeQtd = 2};
    exige(production::GravaPostoTrabalho(db, misturador, quem));

    const int acabado = produto(db, who.company, QString::fromUtf16(DemoProdutoAcabadoPcp));
    const int leite = produto(db, who.company, QString::fromUtf16(DemoProdutoIntermediarioPcp));
    const int acucar = produto(db, who.company, u"ACUCAR CRISTAL DEMO 2KG"_s);
    const int agua = produto(db, who.company, u"AGUA MINERAL DEMO 1,5L"_s);
    for (const auto &[prod, posto] : {std::pair{acabado, envase.codPosto},
                                      std::pair{leite, misturador.codPosto}}) {
        production::ProdutoPostoTrabalho linha;
        linha.chave = {1, prod, posto};
        linha.loteMin = 10;
        linha.capacProducaoHr = 120;
        linha.setupMin = 15;
        exige(production::GravaProdutoPostoTrabalho(db, linha, quem));
    }

    production::ArvoreProdutos intermediario;
    intermediario.filial = 1;
    intermediario.codProd = leite;
    intermediario.qtd = 10;
    intermediario.prodFinal = u"N"_s;
    intermediario.insumos = {{agua, u"UN"_s, 5, 0}, {acucar, u"UN"_s, 1, 0}};
    exige(production::GravaArvoreProdutos(db, intermediario, quem));
    production::ArvoreProdutos formula;
    formula.filial = 1;
    formula.codProd = acabado;
    formula.qtd = 10;
    formula.perda = 2;
    formula.insumos = {{leite, u"UN"_s, 4, 1.5}, {acucar, u"UN"_s, 2, 0}};
    formula.textoAux1 = u"Produzido na linha de envase de demonstração."_s;
    exige(production::GravaArvoreProdutos(db, formula, quem));

    production::PlanoVendas plano;
    plano.filial = 1;
    plano.descricao = u"META TRIMESTRAL DEMO"_s;
    plano.codParam = parametro.codParam;
    production::ItemPlanoVendas item;
    item.codProd = acabado;
    item.descricao = QString::fromUtf16(DemoProdutoAcabadoPcp);
    item.unid = u"UN"_s;
    item.qtd = 120;
    plano.itens = {item};
    exige(production::GravaPlanoVendas(db, plano, quem));
}

} // namespace tarvo::shell
