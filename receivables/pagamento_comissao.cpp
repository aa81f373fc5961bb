#include "receivables/pagamento_comissao.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/numero_titulo_pagar.h"
#include "receivables/settlement_work_rows.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QString passo(const QString &mensagem, const std::exception &e)
{
    return mensagem + errorMessage(e);
}

// The payable title and its one open instalment.
void gravaTitulo(db::Database &db, const PagamentoComissao &p,
                 const ParametrosPagamentoComissao &par, TituloComissao &t)
{
    t.empresa = p.usuario.company;
    t.codDiv = par.COD_DIV_PAD_CP;
    t.codForn = par.COD_FORN_PGTO_COM;
    t.tipo = par.TIPO_TIT_CP.trimmed();
    t.valor = ArredondaValor(p.valor, 2);
    t.vencimento = p.vencimento;
    t.fpgBaixa = par.FPG_BAIXA_CP;
    t.titulo = payables::ProximoNumeroTituloPagar(db, u"F"_s, t.empresa, t.codForn, t.tipo);
    db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
            " DT_EMISSAO, VR_TOTAL, FLAG, USUARIO_INC, DOC, ESPECIE, SERIE, SITUACAO, FPG,"
            " DT_INC, OPERACAO) VALUES (?, ?, ?, ?, ?, ?, ?, 'F', ?, ?, ?, ?, 'A', ?, ?, 'E')"_s,
            {t.empresa, t.codForn, t.titulo, t.tipo, t.codDiv, p.quando.date(), t.valor,
             p.usuario.nome.trimmed(), t.titulo, par.ESPECIE_TIT_CP.trimmed(),
             par.SERIE_TIT_CP.trimmed(), par.FPG_LANCTO_CP, db.serverDateTime()});
    db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
            " VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, SITUACAO) VALUES (?, ?, ?, ?, 1, ?, ?, ?,"
            " 'A')"_s,
            {t.empresa, t.codForn, t.titulo, t.tipo, t.valor, t.vencimento, t.vencimento});
}

void baixaDeducao(db::Database &db, const PagamentoComissao &p,
                  const ParametrosPagamentoComissao &par, qsizetype i)
{
    const db::RowSet &d = p.deducoes;
    ParcelaBaixa b;
    b.codFil = d.value(i, u"COD_DIV"_s).toInt();
    b.titulo = d.value(i, u"TITULO"_s).toInt();
    b.tipo = d.value(i, u"TIPO"_s).toString().trimmed();
    b.serie = d.value(i, u"SERIE"_s).toString().trimmed();
    b.parcela = d.value(i, u"PARCELA"_s).toInt();
    b.dataPagto = p.quando.date();
    b.juros = d.value(i, u"JUROS"_s).toDouble();
    b.desconto = d.value(i, u"DESCONTO"_s).toDouble();
    b.valorPago = d.value(i, u"VR_PAR_LIQ"_s).toDouble();
    b.tipoLiq = u"LIQ.TOT"_s;
    b.vrSaldo = d.value(i, u"VR_SALDO"_s).toDouble();
    b.parcTransp =
        ObtemUltimaParcela(db, p.usuario.company, b.titulo, b.tipo, b.codFil, b.serie) + 1;
    PagamentoBaixa pg;
    pg.codFpg = par.FPG_BAIXA_CR;
    pg.valorPago = b.valorPago;
    pg.dtPagto = p.quando.date();
    pg.dtMovto = db::toDate(d.value(i, u"DT_EMISSAO"_s));
    pg.usuario = p.usuario.apelido;
    OpcoesBaixa o;
    o.registraCheques = false;
    GravaBaixaReceber(db, p.usuario, {b}, {pg}, o);
}

} // namespace

db::RowSet SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES(db::Database &db, int PCOD_EMP,
                                                std::optional<int> PCOD_VEND,
                                                std::optional<int> PCOD_SUP)
{
    const QVariant cliente =
        PCOD_VEND ? db.scalar(u"SELECT COD_CLI_PGTO_COM FROM VD_VENDEDOR WHERE COD_EMP = ? AND"
                              " COD_VEND = ?"_s,
                              {PCOD_EMP, *PCOD_VEND})
        : PCOD_SUP ? db.scalar(u"SELECT COD_CLI_PGTO_COM FROM SUPERVISOR_VENDAS WHERE"
                               " COD_EMP = ? AND COD_SUP_VDA = ?"_s,
                               {PCOD_EMP, *PCOD_SUP})
                   : QVariant();
    QSqlQuery q = db.exec(
        u"SELECT 'N' AS BAIXAR, P.COD_DIV, T.COD_CLI, C.NOME_FANTASIA, P.TITULO, P.PARCELA,"
        " P.PARCELA AS STR_PARCELA, P.TIPO, P.SERIE, T.VALOR, COALESCE(P.JUROS, 0) AS JUROS,"
        " COALESCE(P.DESCONTO, 0) AS DESCONTO, P.VR_PAR AS VR_PAR_BRUTO,"
        " P.VR_PAR - COALESCE(P.DESCONTO, 0) AS VR_PAR_LIQ, T.DATA AS DT_EMISSAO, T.COD_PAGTO,"
        " P.DT_VECTO, 0 AS VR_SALDO, T.OBS"
        // Never analysed, the planner took the company over from the titles and read all its
        // instalments (or customers, through the sellers' index) by it once per title: the
        // joined tables' company goes as an expression, and each is read by the title's key.
        " FROM CR_TITULO T JOIN CR_PARCELAS P ON P.COD_EMP = "_s +
            db::columnLeadingNoIndex(db, u"T.COD_EMP"_s) +
            u" AND P.COD_DIV = T.COD_DIV AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND"
            " P.SERIE = T.SERIE LEFT JOIN TCLIENTES C ON "_s +
            db::customerCompany(db, u"C"_s) +
            u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
            " WHERE T.COD_EMP = ? AND T.COD_CLI = ? AND P.DT_PAGTO IS NULL"
            " ORDER BY P.DT_VECTO, P.TITULO, P.PARCELA"_s,
        {PCOD_EMP, cliente.isNull() ? QVariant(-1) : cliente});
    db::RowSet r = db::RowSet::fromQuery(q);
    const qsizetype s = r.columnIndex(u"STR_PARCELA"_s);
    for (QVariantList &row : r.rows)
        row[s] = row[s].toString();
    return r;
}

bool ParametrosPagamentoComissao::completos() const
{
    return COD_FORN_PGTO_COM != 0 && FPG_LANCTO_CP != 0 && FPG_BAIXA_CP != 0 &&
           COD_DIV_PAD_CP != 0 && !TIPO_TIT_CP.trimmed().isEmpty() &&
           !SERIE_TIT_CP.trimmed().isEmpty() && !ESPECIE_TIT_CP.trimmed().isEmpty();
}

std::optional<ParametrosPagamentoComissao>
CarregaParametrosPagamento(db::Database &db, int empresa, bool supervisor, int beneficiario)
{
    const QString tabela = supervisor ? u"SUPERVISOR_VENDAS"_s : u"VD_VENDEDOR"_s;
    const QString chave = supervisor ? u"COD_SUP_VDA"_s : u"COD_VEND"_s;
    QSqlQuery q = db.exec(u"SELECT B.COD_FORN_PGTO_COM, B.TIPO_TIT_CP, B.SERIE_TIT_CP,"
                          " B.ESPECIE_TIT_CP, B.FPG_LANCTO_CP, B.FPG_BAIXA_CP, B.COD_DIV_PAD_CP,"
                          " B.FPG_BAIXA_CR, B.COD_CLI_PGTO_COM, FPG.DESCRICAO FROM "_s +
                              tabela +
                              u" B JOIN PV_FPG FPG ON FPG.COD_EMP = B.COD_EMP AND"
                              " FPG.COD_FPG = B.FPG_BAIXA_CR WHERE B.COD_EMP = ? AND B."_s +
                              chave + u" = ?"_s,
                          {empresa, beneficiario});
    if (!q.next())
        return std::nullopt;
    ParametrosPagamentoComissao p;
    p.COD_FORN_PGTO_COM = q.value(0).toInt();
    p.TIPO_TIT_CP = q.value(1).toString();
    p.SERIE_TIT_CP = q.value(2).toString();
    p.ESPECIE_TIT_CP = q.value(3).toString();
    p.FPG_LANCTO_CP = q.value(4).toInt();
    p.FPG_BAIXA_CP = q.value(5).toInt();
    p.COD_DIV_PAD_CP = q.value(6).toInt();
    p.FPG_BAIXA_CR = q.value(7).toInt();
    p.COD_CLI_PGTO_COM = q.value(8).toInt();
    p.DESCRICAO = q.value(9).toString().trimmed();
    return p;
}

QString MensagemSemParametros(const QString &apelido)
{
    return apelido + u", não há parâmetros para integração com o financeiro cadastrados!\n"
                     "Por favor, realize o cadastro dos parâmetros para prosseguir com a quitação"
                     " dos títulos!\nLiberado apenas para consulta!"_s;
}

TituloComissao PagaComissao(db::Database &db, const PagamentoComissao &pedido)
{
    if (ArredondaValor(pedido.valor, 2) <= 0.0)
        throw Error(u"O total da dedução ultrapassa o valor da comissão!"_s);
    TituloComissao t;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        PagamentoComissao p = pedido;
        if (!p.quando.isValid())
            p.quando = db::DataHoraServidor(db);
        const auto par =
            CarregaParametrosPagamento(db, p.usuario.company, p.supervisor, p.beneficiario);
        if (!par || !par->completos())
            throw Error(MensagemSemParametros(p.usuario.apelido));
        if (!p.supervisor)
            SP_ERP_BXCOMISSAOCR_LIQUIDACAO(db, {.PCOD_EMP = p.usuario.company,
                                                .PDT_INI = p.ini,
                                                .PDT_FIM = p.fim,
                                                .PDT_BX = p.quando,
                                                .PCOD_VEND = p.beneficiario,
                                                .PNOME_USER = p.usuario.nome,
                                                .PCOD_USER = p.codUser,
                                                .listadas = p.listadas});
        for (qsizetype i = 0; i < p.deducoes.size(); ++i) {
            try {
                baixaDeducao(db, p, *par, i);
            } catch (const std::exception &e) {
                throw Error(passo(u"Erro ao realizar baixa da dedução CR! Msg.: "_s, e));
            }
        }
        try {
            gravaTitulo(db, p, *par, t);
        } catch (const std::exception &e) {
            throw Error(passo(u"Erro ao criar título no Contas a Pagar! \rMsg.: "_s, e));
        }
        tx.commit();
    });
    return t;
}

} // namespace tarvo::receivables
