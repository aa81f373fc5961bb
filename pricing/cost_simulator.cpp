#include "pricing/cost_simulator.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::pricing {

namespace {

double taxa(double value)
{
    return ArredondaValor(value, 2);
}

QString numero(double value)
{
    return formatFloat(QStringLiteral("#,##0.00"), value);
}

double lido(const QVariant &value, int decimals)
{
    return value.isNull() ? 0.0 : ArredondaValor(value.toDouble(), decimals);
}

SimulacaoCmv arredondado(SimulacaoCmv row)
{
    row.aliqIcms = taxa(row.aliqIcms);
    row.vrCompraNf = ArredondaValor(row.vrCompraNf, 2);
    row.icms = taxa(row.icms);
    row.pis = taxa(row.pis);
    row.cofins = taxa(row.cofins);
    row.frete = ArredondaValor(row.frete, 2);
    row.ipi = ArredondaValor(row.ipi, 2);
    row.custosFinanceiros = ArredondaValor(row.custosFinanceiros, 2);
    row.vrSt = ArredondaValor(row.vrSt, 3);
    return row;
}

MargemBruta calculada(MargemBruta row)
{
    for (double *v : {&row.icms, &row.pis, &row.cofins, &row.ir, &row.cssl, &row.outros,
                      &row.outrosCustos, &row.despesas, &row.lucro, &row.comissao, &row.aliqIcms})
        *v = taxa(*v);
    row.impostos = SomaImpostos(row);
    row.mb = SomaMargemBruta(row);
    return row;
}

} // namespace

QString mensagemSemProduto()
{
    return QStringLiteral("Nenhum produto carregado. Pesquise o produto (Ctrl+P) antes de "
                          "atualizar a simulação.");
}

QString mensagemIcmsCompraInvalido()
{
    return QStringLiteral("ICMS Compra não informado ou inválido. Informe a alíquota no formato "
                          "00,00.");
}

std::optional<double> LeIcmsCompra(const QString &text)
{
    QString limpo = text;
    limpo.remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    if (!limpo.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return std::nullopt;
    try {
        const double value = TextoParaValor(limpo);
        if (value < 0)
            return std::nullopt;
        return taxa(value);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

double CalculaFatorCreditos(const SimulacaoCmv &row)
{
    return (100 - (row.icms + row.pis + row.cofins)) / 100;
}

double CalculaCMV(const SimulacaoCmv &row, TipoCalculoSt tipoSt)
{
    double cmv =
        row.vrCompraNf * CalculaFatorCreditos(row) + row.frete + row.ipi + row.custosFinanceiros;
    if (tipoSt == TipoCalculoSt::PorFora)
        cmv += row.vrSt;
    return ArredondaValor(cmv, 2);
}

double SomaImpostos(const MargemBruta &row)
{
    return taxa(row.icms + row.pis + row.cofins + row.ir + row.cssl + row.outros);
}

double SomaMargemBruta(const MargemBruta &row)
{
    return taxa(row.impostos + row.outrosCustos + row.despesas + row.lucro);
}

double CalculaPVC(double cmv, double mb, TipoCalculoSt tipoSt, double vrSt)
{
    double pvc = mb != 0 ? cmv * (1 + mb / 100) : cmv;
    if (tipoSt == TipoCalculoSt::PorFora)
        pvc += vrSt;
    return ArredondaValor(pvc, 2);
}

QString MemoriaCalculo(const SimulacaoCmv &cmv, const MargemBruta &margem, double pvc,
                       TipoCalculoSt tipoSt)
{
    QString memoria = QStringLiteral("(CMV ") + numero(cmv.cmv) + QStringLiteral(" + CF ") +
                      numero(cmv.custosFinanceiros) + QStringLiteral(" + LUCRO ") +
                      numero(margem.lucro) + QStringLiteral(" ) = ") + numero(pvc) +
                      QStringLiteral(" / MB ") + numero(margem.mb);
    if (tipoSt == TipoCalculoSt::PorFora)
        memoria += QStringLiteral(" + Valor ST.: ") + numero(cmv.vrSt);
    return memoria;
}

std::optional<ProdutoSimulacao> CarregaProduto(db::Database &db, int empresa, int codProd)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, VR_COMPRA, ALIQ_PIS,"
                                         " ALIQ_COFINS, TIPO_INF_FISC, ICMS FROM CE_PRODUTOS"
                                         " WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, codProd});
    if (!q.next())
        return std::nullopt;
    ProdutoSimulacao p;
    p.codProd = q.value(0).toInt();
    p.descricao = q.value(1).toString().trimmed();
    p.unid = q.value(2).toString().trimmed();
    p.vrCompra = lido(q.value(3), 4);
    p.aliqPis = lido(q.value(4), 2);
    p.aliqCofins = lido(q.value(5), 2);
    p.tipoInfFisc = q.value(6).toString().trimmed();
    p.icms = lido(q.value(7), 2);
    return p;
}

SimuladorCustos::SimuladorCustos(db::Database &db, int empresa) : db_(db), empresa_(empresa) {}

void SimuladorCustos::CarregaProduto(int codProd)
{
    produto_ = pricing::CarregaProduto(db_, empresa_, codProd);
}

void SimuladorCustos::DefineTipoSt(TipoCalculoSt tipo)
{
    tipoSt_ = tipo;
    if (cmv_)
        cmv_->cmv = CalculaCMV(*cmv_, tipoSt_);
}

void SimuladorCustos::GeraCMV(const QString &icmsCompra)
{
    if (!produto_)
        throw Error(mensagemSemProduto());
    const std::optional<double> icms = LeIcmsCompra(icmsCompra);
    if (!icms)
        throw Error(mensagemIcmsCompraInvalido());

    SimulacaoCmv row;
    row.codProd = produto_->codProd;
    row.ufCompra =
        db_.scalar(QStringLiteral("SELECT UF FROM TEMPRESA WHERE COD_EMP = ?"), {empresa_})
            .toString()
            .trimmed();
    row.aliqIcms = *icms;
    row.dataSimul = db::DataServidor(db_).date();
    row.vrCompraNf = produto_->vrCompra;
    row.icms = *icms;
    row.pis = produto_->aliqPis;
    row.cofins = produto_->aliqCofins;
    row = arredondado(row);
    row.cmv = CalculaCMV(row, tipoSt_);

    simulado_ = produto_;
    cmv_ = row;
    margens_.clear();
    precos_.clear();
    margemPendente_ = true;
}

void SimuladorCustos::GravaCmv(const SimulacaoCmv &row)
{
    if (!cmv_)
        throw Error(mensagemSemProduto());
    SimulacaoCmv posted = arredondado(row);
    // The keys of the row stay those of the refresh.
    posted.codProd = cmv_->codProd;
    posted.ufCompra = cmv_->ufCompra;
    posted.dataSimul = cmv_->dataSimul;
    posted.cmv = CalculaCMV(posted, tipoSt_);
    cmv_ = posted;
}

// Tax situations: with TIPO_INF_FISC other than "0", the product's fiscal lines whose CFOP is a
// state one counted in the accounts (TCFO.EST and CONTAS 'S'); with "0", one situation with
// CFOP 5000, no state and the product's own rates.
void SimuladorCustos::GeraMargemBruta()
{
    margens_.clear();
    margemPendente_ = false;
    if (!cmv_ || !simulado_)
        return;

    double despesas = 0;
    double lucros = 0;
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT LUCROS, DESPESAS FROM CT_PARAM LIMIT 1"), {});
        if (q.next()) {
            lucros = lido(q.value(0), 2);
            despesas = lido(q.value(1), 2);
        }
    }

    const auto acrescenta = [&](const QString &cfop, const QString &estado, double icms, double pis,
                                double cofins) {
        MargemBruta row;
        row.cfop = cfop;
        row.estado = estado;
        row.icms = icms;
        row.pis = pis;
        row.cofins = cofins;
        row.despesas = despesas;
        row.lucro = lucros;
        row.codProd = simulado_->codProd;
        row.aliqIcms = cmv_->icms;
        row.dataSimul = cmv_->dataSimul;
        margens_.push_back(calculada(row));
    };

    if (simulado_->tipoInfFisc == QLatin1String("0")) {
        acrescenta(QStringLiteral("5000"), QString(), simulado_->icms, simulado_->aliqPis,
                   simulado_->aliqCofins);
        return;
    }
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT T.CFOP, T.UF, T.ALIQ_ICMS, T.ALIQ_PIS, T.ALIQ_COFINS"
                       " FROM CE_PRODUTOS_TRIB T"
                       " WHERE T.COD_EMP = ? AND T.COD_PROD = ? AND EXISTS (SELECT 1 FROM TCFO C"
                       " WHERE C.COD_EMP = T.COD_EMP AND TRIM(C.COD_FISCAL) = TRIM(T.CFOP)"
                       " AND C.EST = 'S' AND C.CONTAS = 'S')"
                       " ORDER BY T.CFOP, T.UF"),
        {empresa_, simulado_->codProd});
    while (q.next())
        acrescenta(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                   lido(q.value(2), 2), lido(q.value(3), 2), lido(q.value(4), 2));
}

void SimuladorCustos::GravaMargem(std::size_t index, const MargemBruta &row)
{
    if (index >= margens_.size())
        return;
    MargemBruta posted = row;
    const MargemBruta &before = margens_[index];
    posted.estado = before.estado;
    posted.cfop = before.cfop;
    posted.codProd = before.codProd;
    posted.aliqIcms = before.aliqIcms;
    posted.dataSimul = before.dataSimul;
    margens_[index] = calculada(posted);
}

void SimuladorCustos::GeraPVC()
{
    precos_.clear();
    if (!cmv_)
        return;
    // Shown before the margin tab, the prices still follow the product's tax situations.
    if (margemPendente_)
        GeraMargemBruta();
    for (const MargemBruta &margem : margens_) {
        PrecoConsumidor row;
        row.estado = margem.estado;
        row.cfop = margem.cfop;
        row.cmv = cmv_->cmv;
        row.mb = margem.mb;
        row.pvc = CalculaPVC(row.cmv, row.mb, tipoSt_, cmv_->vrSt);
        row.memCalculo = MemoriaCalculo(*cmv_, margem, row.pvc, tipoSt_);
        row.codProd = cmv_->codProd;
        row.aliqIcms = cmv_->icms;
        row.dataSimul = cmv_->dataSimul;
        precos_.push_back(row);
    }
}

} // namespace tarvo::pricing
