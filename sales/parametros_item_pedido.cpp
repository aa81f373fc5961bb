#include "sales/parametros_item_pedido.h"

#include "framework/db/database.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales {

namespace {

// Reads columns by name from the first row of a query; a missing row or column is empty / 0.
class Linha {
public:
    explicit Linha(QSqlQuery q) : q_(std::move(q)), ok_(q_.next()), r_(q_.record()) {}
    QString texto(const char *column) const
    {
        const int i = ok_ ? r_.indexOf(QString::fromLatin1(column)) : -1;
        return i < 0 ? QString() : q_.value(i).toString().trimmed();
    }
    int inteiro(const char *column) const
    {
        const int i = ok_ ? r_.indexOf(QString::fromLatin1(column)) : -1;
        return i < 0 ? 0 : q_.value(i).toInt();
    }
    double numero(const char *column) const
    {
        const int i = ok_ ? r_.indexOf(QString::fromLatin1(column)) : -1;
        return i < 0 ? 0 : q_.value(i).toDouble();
    }
    bool existe() const { return ok_; }

private:
    QSqlQuery q_;
    bool ok_;
    QSqlRecord r_;
};

} // namespace

ParametrosItemPedido ParametrosItemPedido::le(db::Database &db, int company, int user)
{
    ParametrosItemPedido p;
    {
        const ParametrosVenda v = ParametrosVenda::le(db);
        p.PROD_ATI_INA_PED_VEN = v.PROD_ATI_INA_PED_VEN;
        p.TIPO_PESQ_PROD = v.TIPO_PESQ_PROD;
        p.QTD_DIG_PROD_ETIQ_PADARIA = v.QTD_DIG_PROD_ETIQ_PADARIA;
        p.VERIF_PROD_DUPL = v.VERIF_PROD_DUPL;
        p.ITEM_INATIVO_VENDE_CANCEL = v.ITEM_INATIVO_VENDE_CANCEL;
        p.BLOQ_PED_ESTQ_ZER = v.BLOQ_PED_ESTQ_ZER;
        p.TIPO_DESBLOQ_PED_ESTOQUE_ZERADO = v.TIPO_DESBLOQ_PED_ESTOQUE_ZERADO;
        p.QTD_ITEM_PED = v.QTD_ITEM_PED;
        p.TIPOFORMPED = v.TIPOFORMPED.trimmed();
        p.PED3_TODASUNIDS = v.PED3_TODASUNIDS;
        p.HAB_PESO_POR_VOLUME = v.HAB_PESO_POR_VOLUME;
        p.HAB_PESQ_VLRVDA_PROD_LSTPRC = v.HAB_PESQ_VLRVDA_PROD_LSTPRC;
        p.HABVISVLRVENDA_SEPAUT = v.HABVISVLRVENDA_SEPAUT;
        p.HABDESCVRSDIF = v.HABDESCVRSDIF;
        p.HABDESAB_OBRIGMOTIVODIVERG = v.HABDESAB_OBRIGMOTIVODIVERG;
        p.HABDESAB_OBRIGMOTIVOCANCEL = v.HABDESAB_OBRIGMOTIVOCANCEL;
        p.PERC_LUCRO_MIN_PED = v.PERC_LUCRO_MIN_PED;
        p.EXIBE_TRIBUTOS_IMP_PED_VDA = v.EXIBE_TRIBUTOS_IMP_PED_VDA;
    }
    {
        const Linha e(db.exec(QStringLiteral("SELECT * FROM CE_PARAMETRO")));
        p.TIPO_CALC_VR_VENDA = e.inteiro("TIPO_CALC_VR_VENDA");
        p.HAB_EMPENHO = e.texto("HAB_EMPENHO");
        p.EMPENHO_EMPROCESSO = e.texto("EMPENHO_EMPROCESSO");
        p.EMPENHO_ABERTO = e.texto("EMPENHO_ABERTO");
        p.EMPENHO_PARASEPARACAO = e.texto("EMPENHO_PARASEPARACAO");
        p.HAB_CUSTOPORFILIAL = e.texto("HAB_CUSTOPORFILIAL");
    }
    {
        const Linha g(
            db.exec(QStringLiteral("SELECT * FROM TPARAMETROS WHERE COD_EMP = ?"), {company}));
        p.BUSCA_PRODUTO = g.texto("BUSCA_PRODUTO");
    }
    {
        const Linha b(
            db.exec(QStringLiteral("SELECT * FROM VD_VBPARAM WHERE COD_EMP = ?"), {company}));
        // A company without allowance parameters starts its items at the list price.
        p.VLRVENDA_VLRMINIMO = b.existe() ? b.texto("VLRVENDA_VLRMINIMO") : QString();
        p.vbParamExiste_ = b.existe();
    }
    {
        const Linha u(db.exec(
            QStringLiteral("SELECT * FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
            {company, user}));
        p.HAB_FAT_FORAMULTIPLOS_FATOR_PE = u.texto("HAB_FAT_FORAMULTIPLOS_FATOR_PE");
        p.EDIT_PRECO_PEDVENDA = u.texto("EDIT_PRECO_PEDVENDA");
        p.HAB_VLRZERADO = u.texto("HAB_VLRZERADO");
        p.HAB_DIG_PRECO_MENOR_LSTPRC = u.texto("HAB_DIG_PRECO_MENOR_LSTPRC");
    }
    return p;
}

bool ParametrosItemPedido::precoMinimoVerba() const
{
    return vbParamExiste_ && VLRVENDA_VLRMINIMO != QLatin1String("0");
}

} // namespace tarvo::sales
