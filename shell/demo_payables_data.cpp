#include "shell/demo_payables_data.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/cadastro_titulo_pagar.h"
#include "payables/contas_despesas.h"
#include "payables/despesa_pedido.h"
#include "payables/numero_titulo_pagar.h"
#include "payables/parcelas_titulo_pagar.h"
#include "payables/tdm_pagar.h"
#include "shell/demo_data.h"
#include "treasury/portador_caixa.h"

#include <QDate>

#include <vector>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreenchePagarDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const int fornecedor =
        db.scalar(u"SELECT COD_FORN FROM TFORNECEDOR WHERE COD_EMP = ? AND FANTASIA = ?"_s,
                  {who.company, QString::fromUtf16(DemoPayablesSupplier)})
            .toInt();
    if (fornecedor <= 0)
        throw Error(u"Fornecedor de demonstração não encontrado."_s);
    const QDate hoje = QDate::currentDate();
    int parcelas = 1;
    for (const double total : DemoPayableTotals) {
        db::Transaction tx(db);
        const int titulo =
            payables::ProximoNumeroTituloPagar(db, u"F"_s, who.company, fornecedor, u"NF"_s);
        payables::PRC_ERP_INSERE_CP_TITULOS(db, {.PCOD_EMP = who.company,
                                                 .PCOD_FORN = fornecedor,
                                                 .PTITULO = titulo,
                                                 .PTIPO_TITULO = u"NF"_s,
                                                 .PCOD_DIV = 1,
                                                 .PDT_EMISSAO = hoje,
                                                 .PVR_TOTAL = total,
                                                 .POBS = u"MATERIAL DE LIMPEZA"_s,
                                                 .PSITUACAO = u"A"_s,
                                                 .PFLAG = u"F"_s,
                                                 .PUSUARIO_INC = who.name,
                                                 .PTIPO_INCLUSAO = u"1"_s});
        // The total over the instalments to the cent, 30 days apart.
        const std::vector<double> valores =
            RateiaCentavos(total, std::vector<double>(size_t(parcelas), total / parcelas));
        for (int n = 0; n < parcelas; ++n)
            payables::PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = who.company,
                                                      .PCOD_FORN = fornecedor,
                                                      .PTITULO = titulo,
                                                      .PTIPO_TITULO = u"NF"_s,
                                                      .PPARCELA = n + 1,
                                                      .PVR_PARCELA = valores[size_t(n)],
                                                      .PDT_VENCTO = hoje.addDays(30 * (n + 1)),
                                                      .PBOLETO = u"N"_s,
                                                      .PDT_VENCTO_ORIG =
                                                          hoje.addDays(30 * (n + 1))});
        tx.commit();
        ++parcelas;
    }
    // An expense group with two accounts, through the registers' saves.
    const int grupo =
        payables::GravaGrupoDespesa(db, who.company, who.user, {.nome = u"ADMINISTRATIVAS"_s});
    for (const QString &conta : {u"ENERGIA ELETRICA"_s, u"ALUGUEL"_s})
        payables::GravaContaDespesa(db, who.company, who.user,
                                    {.descricao = conta, .grupo = grupo});
}

void PreencheTituloDespesaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const int conta =
        db.scalar(u"SELECT COD_CONTA FROM CP_CONTASDESP WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
                  {who.company, QString::fromUtf16(DemoExpenseTitleAccount)})
            .toInt();
    if (conta <= 0)
        throw Error(u"Conta de despesa de demonstração não encontrada."_s);
    const QDate hoje = QDate::currentDate();
    payables::Tdm_pagar dm(db);
    dm.AbreTitulo(who.company, conta, -1, u"NF"_s);
    db::Dataset &t = dm.TB_TITULOS;
    t.Append();
    for (const auto &[campo, valor] : {std::pair{u"COD_EMP"_s, QVariant(who.company)},
                                       {u"COD_FORN"_s, QVariant(conta)},
                                       {u"TITULO"_s, QVariant(DemoExpenseTitleNumber)},
                                       {u"DOC"_s, QVariant(DemoExpenseTitleNumber)},
                                       {u"TIPO_TITULO"_s, QVariant(u"NF"_s)},
                                       {u"COD_DIV"_s, QVariant(1)},
                                       {u"SITUACAO"_s, QVariant(u"A"_s)},
                                       {u"TIPO_RATEIO"_s, QVariant(0)},
                                       {u"TIPO_INCLUSAO"_s, QVariant(u"1"_s)},
                                       {u"OPERACAO"_s, QVariant(u"E"_s)},
                                       {u"DT_EMISSAO"_s, QVariant(hoje)},
                                       {u"VR_TOTAL"_s, QVariant(DemoExpenseTitleTotal)},
                                       {u"OBS"_s, QVariant(u"CONTA DE ENERGIA"_s)}})
        t.FieldByName(campo).SetValue(valor);
    dm.AbreParcelas(who.company, conta, -1, u"NF"_s);
    // One instalment due in 20 days, as the entry window's instalment dialog makes it.
    payables::GeraParcelasIguais(dm,
                                 {.empresa = who.company,
                                  .fornecedor = conta,
                                  .titulo = DemoExpenseTitleNumber,
                                  .tipo = u"NF"_s,
                                  .vrTotal = DemoExpenseTitleTotal,
                                  .emissao = hoje},
                                 1, 20);
    const payables::GravacaoTituloPagar g{.empresa = who.company,
                                          .usuario = who.user,
                                          .nomeUsuario = who.name,
                                          .despesa = true,
                                          .novo = true};
    const QString pergunta = payables::VerificaTituloPagar(db, dm, g);
    if (!pergunta.isEmpty())
        throw Error(pergunta);
    payables::GravaTituloPagar(db, dm, g, true);
}

void PreencheBaixaPagarDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const int fornecedor =
        db.scalar(u"SELECT COD_FORN FROM TFORNECEDOR WHERE COD_EMP = ? AND FANTASIA = ?"_s,
                  {who.company, QString::fromUtf16(DemoPayablesSupplier)})
            .toInt();
    const QDate hoje = QDate::currentDate();
    int titulo = 0;
    {
        db::Transaction tx(db);
        titulo = payables::ProximoNumeroTituloPagar(db, u"F"_s, who.company, fornecedor, u"NF"_s);
        payables::PRC_ERP_INSERE_CP_TITULOS(db, {.PCOD_EMP = who.company,
                                                 .PCOD_FORN = fornecedor,
                                                 .PTITULO = titulo,
                                                 .PTIPO_TITULO = u"NF"_s,
                                                 .PCOD_DIV = 1,
                                                 .PDT_EMISSAO = hoje,
                                                 .PVR_TOTAL = DemoSettledPayable,
                                                 .POBS = u"SERVIÇO DE LIMPEZA"_s,
                                                 .PSITUACAO = u"A"_s,
                                                 .PFLAG = u"F"_s,
                                                 .PUSUARIO_INC = who.name,
                                                 .PTIPO_INCLUSAO = u"1"_s});
        payables::PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = who.company,
                                                  .PCOD_FORN = fornecedor,
                                                  .PTITULO = titulo,
                                                  .PTIPO_TITULO = u"NF"_s,
                                                  .PPARCELA = 1,
                                                  .PVR_PARCELA = DemoSettledPayable,
                                                  .PDT_VENCTO = hoje,
                                                  .PBOLETO = u"N"_s,
                                                  .PDT_VENCTO_ORIG = hoje});
        tx.commit();
    }
    payables::Tdm_pagar dm(db);
    payables::SessaoBaixaPagar s(db, dm, {.company = who.company, .apelido = who.nickname,
                                          .nome = who.name},
                                 who.user);
    s.IncluiParcela(s.LocalizaParcela(titulo, u"NF"_s, 1, u"F"_s).first());
    const int dinheiro = db.scalar(u"SELECT COD_FPG FROM PV_FPG WHERE COD_EMP = ? AND"
                                   " DESCRICAO = 'DINHEIRO'"_s,
                                   {who.company})
                             .toInt();
    s.IncluiPagamento({.codFpg = dinheiro, .valorPago = DemoSettledPayable, .dtPagto = hoje,
                       .dtMovto = hoje});
    const int banco = db.scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = ? AND"
                                " DESCRICAO = 'BANCO'"_s,
                                {who.company})
                          .toInt();
    s.DefineVinculo({.portador = banco, .conta = u"2.01"_s,
                     .historico = u"PAGTO LIMPEZA AZUL"_s});
    const auto v = s.Verifica(treasury::VerificacaoSenhasPortadorCaixa());
    if (v.estado != payables::SessaoBaixaPagar::Verificacao::Aceita)
        throw Error(v.mensagem.isEmpty() ? u"Senha do portador de demonstração."_s : v.mensagem);
    s.Grava();
}

} // namespace tarvo::shell
