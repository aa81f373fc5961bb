#include "invoicing/fechamento_custo_medio.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/named_lock.h"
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

struct OpcoesFechamento {
    QVariant st = u"S"_s, ipi = u"S"_s, piscof = u"S"_s, icms = u"S"_s;
    QVariant tipoDataEmitidas;
};

// The month's settings of the closing routine's other parameters, when the month has them.
OpcoesFechamento opcoesFechamentoDoMes(db::Database &db, int empresa, int filial, const QDate &inicial)
{
    OpcoesFechamento o;
    QSqlQuery q = db.exec(u"SELECT INC_VARCALC_ST, INC_VARCALC_IPI, INC_VARCALC_PISCOF,"
                          " INC_VARCALC_ICMS, TIPO_DATA_EMITIDAS FROM NF_FECHTO_CUSTOMEDIO"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                          {empresa, filial, inicial.month(), inicial.year()});
    if (!q.next())
        return o;
    const auto flag = [&q](int i, const QVariant &d) {
        const QString v = q.value(i).toString().trimmed();
        return v.isEmpty() ? d : QVariant(v);
    };
    o.st = flag(0, o.st);
    o.ipi = flag(1, o.ipi);
    o.piscof = flag(2, o.piscof);
    o.icms = flag(3, o.icms);
    o.tipoDataEmitidas = q.value(4);
    return o;
}

void fechaMesCustoMedio(db::Database &db, jobs::JobControl &control, int empresa, int filial,
                        const PeriodoCustoMedio &p, const QString &usuario,
                        const QList<int> &produtos, const FechamentoProdutoCustoMedio &fechaProduto)
{
    const auto lock = db::NamedLock::tryAcquire(
        db, u"FECHTO_CUSTO_MEDIO_%1_%2_%3"_s.arg(empresa).arg(filial).arg(p.mesAno));
    if (!lock)
        throw FalhaFechamento(FechamentoEmAndamento());
    const OpcoesFechamento o = opcoesFechamentoDoMes(db, empresa, filial, p.inicial);
    control.setMaximum(int(produtos.size()));
    db::Transaction tx(db);
    try {
        // The month's rows are replaced; an older run may have keyed it with one digit.
        const QString mesCurto = QString::number(p.inicial.month()) + u'/' +
                                 QString::number(p.inicial.year());
        db.exec(u"DELETE FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ? AND"
                " MES_ANO IN (?, ?)"_s,
                {empresa, filial, p.mesAno, mesCurto});
    } catch (const Error &e) {
        throw FalhaFechamento(
            u"Erro na remoção dos itens para processamento. Msg Orig.: "_s + e.message());
    }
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
            .PUSUARIO = usuario.left(30),
            .PINC_VARCALC_ST = o.st.toString(),
            .PINC_VARCALC_IPI = o.ipi.toString(),
            .PINC_VARCALC_PISCOF = o.piscof.toString(),
            .PINC_VARCALC_ICMS = o.icms.toString(),
            .PTIPO_DATA_EMITIDAS = o.tipoDataEmitidas.toInt()};
        const QString erro =
            (fechaProduto ? fechaProduto(db, args)
                          : stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(db, args).PMSG_ERRO)
                .trimmed();
        if (!erro.isEmpty())
            throw FalhaFechamento(erro + kAbortado);
        control.advance();
    }
    control.setStatus(QString());
    tx.commit();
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

jobs::Job JobFechamentoCustoMedio(db::Database &db, int empresa, int filial,
                                  const PeriodoCustoMedio &periodo, const QString &usuario,
                                  int *processados, FechamentoProdutoCustoMedio fechaProduto)
{
    jobs::Job job;
    job.titulo = u"Fechamento Custo Médio"_s;
    job.banco = &db;
    job.conexaoPropria = true;
    job.trabalho = [empresa, filial, periodo, usuario, processados,
                    fechaProduto = std::move(fechaProduto)](db::Database &conn,
                                                            jobs::JobControl &control) {
        const QList<int> produtos = ProdutosComContaInventario(conn, empresa);
        fechaMesCustoMedio(conn, control, empresa, filial, periodo, usuario, produtos,
                           fechaProduto);
        if (processados)
            *processados = int(produtos.size());
    };
    return job;
}

ResultadoFechamentoCustoMedio FechaCustoMedioFiscal(db::Database &db, int empresa, int filial,
                                                    int mes, int ano, const QString &usuario,
                                                    FechamentoProdutoCustoMedio fechaProduto)
{
    ResultadoFechamentoCustoMedio r;
    if (ProdutosComContaInventario(db, empresa).isEmpty()) {
        r.mensagem = u"Não há nenhum movimento a ser processado para o período desejado."_s;
        r.informacao = true;
        return r;
    }
    int processados = 0;
    r.desfecho =
        jobs::runJob(JobFechamentoCustoMedio(db, empresa, filial, PeriodoCustoMedioDoMes(mes, ano),
                                             usuario, &processados, std::move(fechaProduto)));
    if (r.desfecho.concluido()) {
        r.produtos = processados;
        r.mensagem = u"Fechamento processado com sucesso!"_s;
        r.informacao = true;
    } else if (r.desfecho.falhou()) {
        const QString m = r.desfecho.mensagem;
        const bool propria = m.endsWith(kAbortado) || m == FechamentoEmAndamento() ||
                             m.startsWith(u"Erro na remoção dos itens"_s);
        r.mensagem =
            propria ? m : u"Erro ao processar fechamento do custo médio! Msg Org: "_s + m;
    }
    return r;
}

} // namespace tarvo::invoicing
