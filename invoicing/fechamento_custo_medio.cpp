#include "invoicing/fechamento_custo_medio.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/counters.h"
#include "framework/db/named_lock.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kAbortado =
    u" - PROCESSO ABORTADO! Entre em contato com o Suporte Técnico informando esta mensagem."_s;

// Raised by the work with the text the window shows as it stands.
class FalhaFechamento : public Error {
public:
    using Error::Error;
};

bool soDigitosFechamento(const QString &text)
{
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return !text.isEmpty();
}

// The month's settings of the closing routine's other parameters, when the month has them.
RegistroFechamentoCustoMedio opcoesFechamentoDoMes(db::Database &db, int empresa, int filial,
                                                   const QDate &inicial)
{
    RegistroFechamentoCustoMedio o;
    QSqlQuery q = db.exec(u"SELECT INC_VARCALC_ST, INC_VARCALC_IPI, INC_VARCALC_PISCOF,"
                          " INC_VARCALC_ICMS, TIPO_DATA_EMITIDAS FROM NF_FECHTO_CUSTOMEDIO"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                          {empresa, filial, inicial.month(), inicial.year()});
    if (!q.next())
        return o;
    const auto flag = [&q](int i, const QString &d) {
        const QString v = q.value(i).toString().trimmed();
        return v.isEmpty() ? d : v;
    };
    o.st = flag(0, o.st);
    o.ipi = flag(1, o.ipi);
    o.piscof = flag(2, o.piscof);
    o.icms = flag(3, o.icms);
    o.tipoDataEmitidas = q.value(4).toInt();
    return o;
}

void apagaMesCustoMedio(db::Database &db, int empresa, int filial, const PeriodoCustoMedio &p)
{
    try {
        // The month's rows are replaced; an older run may have keyed it with one digit. One
        // statement per key: with a list of two, a database never analysed takes the month's
        // index for one page and reads the branch's closings of every month instead.
        const QString mesCurto = QString::number(p.inicial.month()) + u'/' +
                                 QString::number(p.inicial.year());
        for (const QString &mes : mesCurto == p.mesAno ? QStringList{p.mesAno}
                                                       : QStringList{p.mesAno, mesCurto})
            db.exec(u"DELETE FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ? AND"
                    " MES_ANO = ?"_s,
                    {empresa, filial, mes});
    } catch (const Error &e) {
        throw FalhaFechamento(
            u"Erro na remoção dos itens para processamento. Msg Orig.: "_s + e.message());
    }
}

// The closing record of a complete run: a new one inserted (refused when another session
// stored the month meanwhile), an open one updated only while it is still not "Fechado".
void gravaRegistroFechamento(db::Database &db, const PedidoFechamentoCustoMedio &pedido,
                             const RegistroFechamentoCustoMedio &r, const QDateTime &agora)
{
    const QVariantList chave{pedido.empresa, pedido.filial, pedido.mes, pedido.ano};
    if (r.inclusao) {
        if (!db.scalar(u"SELECT COD_EMP FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND"
                       " COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                       chave)
                 .isNull())
            throw FalhaFechamento(u"Inclusão não permitida, duplicidade de registro.\n"
                                  "Operação será cancelada. "_s);
        db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO,"
                " USU_CRIACAO, DATA_CRIACAO, INC_VARCALC_ST, INC_VARCALC_IPI, INC_VARCALC_PISCOF,"
                " INC_VARCALC_ICMS, TIPO_DATA_EMITIDAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                chave + QVariantList{r.status, pedido.apelido, agora, r.st, r.ipi, r.piscof, r.icms,
                                     r.tipoDataEmitidas});
        return;
    }
    QSqlQuery q = db.exec(u"UPDATE NF_FECHTO_CUSTOMEDIO SET STATUS_FECHADO = ?, USU_ALTERACAO = ?,"
                          " DATA_ALTERACAO = ?, INC_VARCALC_ST = ?, INC_VARCALC_IPI = ?,"
                          " INC_VARCALC_PISCOF = ?, INC_VARCALC_ICMS = ?, TIPO_DATA_EMITIDAS = ?"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND MES = ? AND ANO = ? AND"
                          " COALESCE(STATUS_FECHADO, '') <> 'Fechado'"_s,
                          QVariantList{r.status, pedido.apelido, agora, r.st, r.ipi, r.piscof,
                                       r.icms, r.tipoDataEmitidas} +
                              chave);
    if (q.numRowsAffected() != 1)
        throw FalhaFechamento(AlteracaoNaoPermitida());
}

// The run row: numbered per branch and year, the products counted by the selection's own test.
void gravaExecucaoFechamento(db::Database &db, const PedidoFechamentoCustoMedio &pedido,
                             const RegistroFechamentoCustoMedio &r, int processados,
                             const QDateTime &agora)
{
    const QVariant naoProcessados = db.scalar(
        u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ? AND (COD_CTCONT_INVENTARIO IS NULL"
        " OR COD_CTCONT_INVENTARIO = '')"_s,
        {pedido.empresa});
    const qint64 maior = db.scalar(u"SELECT MAX(REG_EXECUCAO) FROM NF_FECHTO_EXECUCOES WHERE"
                                   " COD_EMP = ? AND COD_DIV = ? AND ANO = ?"_s,
                                   {pedido.empresa, pedido.filial, pedido.ano})
                             .toLongLong();
    const qint64 reg = db::nextCounterValue(
        db, u"NF_FECHTO_EXECUCOES"_s,
        u"%1/%2/%3"_s.arg(pedido.empresa).arg(pedido.filial).arg(pedido.ano), maior);
    db.exec(u"INSERT INTO NF_FECHTO_EXECUCOES (COD_EMP, COD_DIV, MES, ANO, REG_EXECUCAO,"
            " DATA_EXECUCAO, USU_EXECUCAO, QTD_PROD_PROC, QTD_PROD_NAOPROC, TIPO_DATA_EMITIDAS,"
            " INC_VARCALC_ST, INC_VARCALC_IPI, INC_VARCALC_PISCOF, INC_VARCALC_ICMS)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {pedido.empresa, pedido.filial, pedido.mes, pedido.ano, reg, agora, pedido.apelido,
             processados, naoProcessados.toLongLong(), r.tipoDataEmitidas, r.st, r.ipi, r.piscof,
             r.icms});
}

void fechaMesCustoMedio(db::Database &db, jobs::JobControl &control,
                        const PedidoFechamentoCustoMedio &pedido, const QList<int> &produtos,
                        const FechamentoProdutoCustoMedio &fechaProduto)
{
    const PeriodoCustoMedio p = PeriodoCustoMedioDoMes(pedido.mes, pedido.ano);
    const int empresa = pedido.empresa;
    const int filial = pedido.filial;
    const auto lock = db::NamedLock::tryAcquire(
        db, u"FECHTO_CUSTO_MEDIO_%1_%2_%3"_s.arg(empresa).arg(filial).arg(p.mesAno));
    if (!lock)
        throw FalhaFechamento(FechamentoEmAndamento());
    const RegistroFechamentoCustoMedio o =
        pedido.registro ? *pedido.registro : opcoesFechamentoDoMes(db, empresa, filial, p.inicial);
    db::runWithRetries(db, [&] {
        control.setMaximum(int(produtos.size()));
        control.advance(-control.position());
        db::Transaction tx(db);
        apagaMesCustoMedio(db, empresa, filial, p);
        for (int produto : produtos) {
            control.checkCancel();
            control.setStatus(u"Aguarde, processando produto "_s + QString::number(produto));
            const stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Args args{
                .PCOD_EMP = empresa,
                .PCOD_FIL = filial,
                .PCOD_PROD = produto,
                .PMESANOULTFECHTO = p.mesAnoAnterior,
                .PDT_INICIAL = p.inicial,
                .PDT_FINAL = p.final_,
                .PMESANOFECHTOATUAL = p.mesAno,
                .PUSUARIO = pedido.usuario.left(30),
                .PINC_VARCALC_ST = o.st,
                .PINC_VARCALC_IPI = o.ipi,
                .PINC_VARCALC_PISCOF = o.piscof,
                .PINC_VARCALC_ICMS = o.icms,
                .PTIPO_DATA_EMITIDAS = o.tipoDataEmitidas};
            const QString erro =
                (fechaProduto ? fechaProduto(db, args)
                              : stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(db, args).PMSG_ERRO)
                    .trimmed();
            if (!erro.isEmpty())
                throw FalhaFechamento(erro + kAbortado);
            control.advance();
        }
        const QDateTime agora = db.serverDateTime();
        if (pedido.registro)
            gravaRegistroFechamento(db, pedido, o, agora);
        gravaExecucaoFechamento(db, pedido, o, int(produtos.size()), agora);
        control.setStatus(QString());
        tx.commit();
    });
}

bool mensagemPropria(const QString &m)
{
    return m.endsWith(kAbortado) || m == FechamentoEmAndamento() || m == AlteracaoNaoPermitida() ||
           m.startsWith(u"Erro na remoção dos itens"_s) ||
           m.startsWith(u"Inclusão não permitida, duplicidade"_s);
}

} // namespace

QString FechamentoEmAndamento()
{
    return u"O fechamento do custo médio desta filial e mês já está sendo processado em outra "
           "estação. Aguarde o término e tente novamente."_s;
}

RecusaFechamento VerificaEntradaFechamento(bool temFilial, const QString &mes,
                                           const QString &ano)
{
    if (!temFilial)
        return {u"Filial deve ser informada!"_s, u"dblckFilial"_s};
    if (mes.trimmed().isEmpty())
        return {u"Mês deve ser informado!"_s, u"edtMes"_s};
    if (ano.trimmed().isEmpty())
        return {u"Ano deve ser informado!"_s, u"edtAno"_s};
    if (ano.trimmed().size() < 4 || !soDigitosFechamento(ano.trimmed()))
        return {u"Ano deve possuir 4 dígitos!"_s, u"edtAno"_s};
    const int m = mes.trimmed().toInt();
    if (!soDigitosFechamento(mes.trimmed()) || m < 1 || m > 12)
        return {u"Mês deve estar entre 1 e 12!"_s, u"edtMes"_s};
    return {};
}

PeriodoCustoMedio PeriodoCustoMedioDoMes(int mes, int ano)
{
    const auto chave = [](const QDate &d) {
        return u"%1/%2"_s.arg(d.month(), 2, 10, QChar(u'0')).arg(d.year(), 4, 10, QChar(u'0'));
    };
    PeriodoCustoMedio p;
    p.inicial = QDate(ano, mes, 1);
    p.final_ = p.inicial.addMonths(1).addDays(-1);
    p.mesAno = chave(p.inicial);
    p.mesAnoAnterior = chave(p.inicial.addMonths(-1));
    return p;
}

QList<int> ProdutosComContaInventario(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                          " COD_CTCONT_INVENTARIO IS NOT NULL AND COD_CTCONT_INVENTARIO <> ''"
                          " ORDER BY COD_PROD"_s,
                          {empresa});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

QString RotuloTipoItem(const QString &tipoItem)
{
    static const char *const rotulos[] = {
        "00-Mercadoria para Revenda", "01-Matéria-Prima",        "02-Embalagem",
        "03-Produto em Processo",     "04-Produto Acabado",      "05-Subproduto",
        "06-Produto Intermediário",   "07-Material de Uso e Consumo", "08-Ativo Imobilizado",
        "09-Serviços",                "10-Outros insumos"};
    const QString t = tipoItem.trimmed();
    if (t == u"99")
        return u"99-Outras"_s;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && t.size() == 2 && n >= 0 && n <= 10 ? QString::fromUtf8(rotulos[n]) : t;
}

db::RowSet ProdutosSemContaInventario(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, TIPO_ITEM, INC_ICM FROM CE_PRODUTOS"
                          " WHERE COD_EMP = ? AND (COD_CTCONT_INVENTARIO IS NULL OR"
                          " COD_CTCONT_INVENTARIO = '')"_s,
                          {empresa});
    struct Linha {
        QVariantList valores;
        bool ativo;
        int tipo;
        QString descricao;
    };
    QList<Linha> linhas;
    while (q.next()) {
        const bool ativo = q.value(4).toString().trimmed() == u"S";
        const QString tipo = q.value(3).toString();
        linhas.append({{q.value(0), q.value(1), q.value(2), RotuloTipoItem(tipo),
                        ativo ? u"ATIVOS"_s : u"INATIVOS"_s},
                       ativo, tipo.trimmed().toInt(), q.value(1).toString()});
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        if (a.ativo != b.ativo)
            return a.ativo;
        if (a.tipo != b.tipo)
            return a.tipo < b.tipo;
        return a.descricao < b.descricao;
    });
    db::RowSet out;
    out.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"TIPO_ITEM"_s, u"SITUACAO"_s};
    for (const Linha &l : linhas)
        out.rows << l.valores;
    return out;
}

jobs::Job JobFechamentoCustoMedio(db::Database &db, const PedidoFechamentoCustoMedio &pedido,
                                  int *processados, FechamentoProdutoCustoMedio fechaProduto)
{
    jobs::Job job;
    job.titulo = u"Fechamento Custo Médio"_s;
    job.banco = &db;
    job.conexaoPropria = true;
    job.trabalho = [pedido, processados, fechaProduto = std::move(fechaProduto)](
                       db::Database &conn, jobs::JobControl &control) {
        const QList<int> produtos = ProdutosComContaInventario(conn, pedido.empresa);
        fechaMesCustoMedio(conn, control, pedido, produtos, fechaProduto);
        if (processados)
            *processados = int(produtos.size());
    };
    return job;
}

jobs::Job JobFechamentoCustoMedio(db::Database &db, int empresa, int filial,
                                  const PeriodoCustoMedio &periodo, const QString &usuario,
                                  int *processados, FechamentoProdutoCustoMedio fechaProduto)
{
    PedidoFechamentoCustoMedio pedido;
    pedido.empresa = empresa;
    pedido.filial = filial;
    pedido.mes = periodo.inicial.month();
    pedido.ano = periodo.inicial.year();
    pedido.usuario = usuario;
    pedido.apelido = usuario;
    return JobFechamentoCustoMedio(db, pedido, processados, std::move(fechaProduto));
}

ResultadoFechamentoCustoMedio ProcessaFechamentoCustoMedio(db::Database &db,
                                                           const PedidoFechamentoCustoMedio &pedido,
                                                           FechamentoProdutoCustoMedio fechaProduto)
{
    ResultadoFechamentoCustoMedio r;
    if (pedido.registro && pedido.codUsuario > 0)
        app::exigeDireito(db, pedido.empresa, pedido.codUsuario, u"Nota Fiscal"_s, 5, 2,
                          pedido.registro->inclusao ? app::Direito::Incluir
                                                    : app::Direito::Alterar);
    if (ProdutosComContaInventario(db, pedido.empresa).isEmpty()) {
        r.mensagem = u"Não há nenhum movimento a ser processado para o período desejado."_s;
        r.informacao = true;
        return r;
    }
    int processados = 0;
    r.desfecho = jobs::runJob(
        JobFechamentoCustoMedio(db, pedido, &processados, std::move(fechaProduto)));
    if (r.desfecho.concluido()) {
        r.produtos = processados;
        r.mensagem = u"Fechamento processado com sucesso!"_s;
        r.informacao = true;
    } else if (r.desfecho.falhou()) {
        const QString m = r.desfecho.mensagem;
        r.mensagem =
            mensagemPropria(m) ? m : u"Erro ao processar fechamento do custo médio! Msg Org: "_s + m;
    }
    return r;
}

ResultadoFechamentoCustoMedio FechaCustoMedioFiscal(db::Database &db, int empresa, int filial,
                                                    int mes, int ano, const QString &usuario,
                                                    FechamentoProdutoCustoMedio fechaProduto)
{
    PedidoFechamentoCustoMedio pedido;
    pedido.empresa = empresa;
    pedido.filial = filial;
    pedido.mes = mes;
    pedido.ano = ano;
    pedido.usuario = usuario;
    pedido.apelido = usuario;
    return ProcessaFechamentoCustoMedio(db, pedido, std::move(fechaProduto));
}

RecusaFechamento ValidaDadosFechamento(bool temFilial, const QString &mes, const QString &ano,
                                       const QString &status)
{
    const QString sufixo = u" que deseja realizar o fechamento do custo médio."_s;
    if (!temFilial)
        return {u", informe a filial"_s + sufixo, u"dblckFilial"_s};
    if (mes.trimmed().isEmpty())
        return {u", informe o mês"_s + sufixo, u"dbedtMes"_s};
    if (ano.trimmed().isEmpty())
        return {u", informe o ano"_s + sufixo, u"dbedtAno"_s};
    if (status.trimmed().isEmpty())
        return {u", informe o status"_s + sufixo, u"dbcbbStatus"_s};
    if (ano.trimmed().size() < 4 || !soDigitosFechamento(ano.trimmed()))
        return {u", ano deve possuir 4 dígitos."_s, u"dbedtAno"_s};
    const int m = mes.trimmed().toInt();
    if (!soDigitosFechamento(mes.trimmed()) || m < 1 || m > 12)
        return {u", mês inválido."_s, u"dbedtMes"_s};
    return {};
}

RecusaInclusaoFechamento VerificaInclusaoFechamento(db::Database &db, int empresa, int filial,
                                                    int mes, int ano)
{
    if (!db.scalar(u"SELECT COD_EMP FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND COD_DIV = ?"
                   " AND MES = ? AND ANO = ?"_s,
                   {empresa, filial, mes, ano})
             .isNull())
        return {u"Inclusão não permitida, duplicidade de registro.\nOperação será cancelada. "_s,
                true};
    QSqlQuery q = db.exec(u"SELECT ANO, MES FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND"
                          " COD_DIV = ? ORDER BY ANO DESC, MES DESC LIMIT 1"_s,
                          {empresa, filial});
    if (q.next()) {
        const QDate esperado = QDate(q.value(0).toInt(), q.value(1).toInt(), 1).addMonths(1);
        if (QDate(ano, mes, 1) != esperado)
            return {u"Validar mês e ano anteriores que não foram processados!\n"
                    "Processamento deste mês e ano não permitido."_s,
                    false};
    }
    if (!db.scalar(u"SELECT COD_EMP FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND COD_DIV = ?"
                   " AND STATUS_FECHADO = 'Aberto' LIMIT 1"_s,
                   {empresa, filial})
             .isNull())
        return {u"Existe um registro referente a filial selecionada com o status em aberto.\n"
                "Para dar continuidade no processamento deste mês, por gentileza, realize o "
                "fechamento do mês em aberto.\nOperação será cancelada."_s,
                true};
    return {};
}

bool FechamentoEstaFechado(db::Database &db, int empresa, int filial, int mes, int ano)
{
    return db.scalar(u"SELECT STATUS_FECHADO FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND"
                     " COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                     {empresa, filial, mes, ano})
               .toString()
               .trimmed() == u"Fechado";
}

QString AlteracaoNaoPermitida()
{
    return u", alteração não permitida. Fechamento do custo médio deste registro já processado "
           "anteriormente."_s;
}

std::optional<RegistroFechamentoCustoMedio> ConfiguracaoUltimoFechamento(db::Database &db,
                                                                          int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT MES, ANO FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND"
                          " COD_DIV = ? ORDER BY ANO DESC, MES DESC LIMIT 1"_s,
                          {empresa, filial});
    if (!q.next())
        return std::nullopt;
    return opcoesFechamentoDoMes(db, empresa, filial,
                                 QDate(q.value(1).toInt(), q.value(0).toInt(), 1));
}

int TipoDataUltimoFechado(db::Database &db, int empresa, int filial)
{
    return db.scalar(u"SELECT TIPO_DATA_EMITIDAS FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND"
                     " COD_DIV = ? AND STATUS_FECHADO = 'Fechado' ORDER BY ANO DESC, MES DESC"
                     " LIMIT 1"_s,
                     {empresa, filial})
        .toInt();
}

QStringList MontaFormulaCalculo(bool st, bool ipi, bool piscof, bool icms)
{
    QString credito = u"( Vlr. Produto"_s;
    if (st)
        credito += u" + ICMS ST"_s;
    if (ipi)
        credito += u" + IPI"_s;
    credito += u" )"_s;
    QString debito = u"("_s;
    if (piscof)
        debito += u" PIS + COFINS"_s;
    if (piscof && icms)
        debito += u" +"_s;
    if (icms)
        debito += u" ICMS"_s;
    debito += u")"_s;
    if (debito == u"()")
        return {credito, QString(), QString()};
    return {credito, u"    -"_s, debito};
}

QString DescricaoFlagCalculo(const QVariant &flag)
{
    const QString f = flag.toString().trimmed();
    return f == u"S" ? u"Sim"_s : f == u"N" ? u"Não"_s : u"Sem dados"_s;
}

QString DescricaoTipoDataEmitidas(const QVariant &tipo)
{
    return tipo.isNull() || tipo.toInt() == 0 ? u"Emissão"_s : u"Saída"_s;
}

} // namespace tarvo::invoicing
