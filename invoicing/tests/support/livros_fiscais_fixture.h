#pragma once

// A month of the fiscal books over the fiscal fixture (March 2024, branch 1 in SP):
//
// exits (NF_LANC), with the CFOPs 5102 "VENDA DE MERCADORIA" and 6102 "... FORA DO ESTADO":
//   101 customer 7 (MG), issued and left 03-05: product 100 qty 1 at 12 % (50,00) and qty 2 at
//       18 % (100,00), both 5102; product 200 qty 1, 6102, CST 010, 190,00 + ST 10,00;
//   102 customer 2 (SP), issued 03-31, left 04-01: product 200 qty 4, CST 040, 40,00;
//   103 customer 2, issued 02-28, left 03-01: product 100 qty 2 at 18 %, 30,00;
//   104 customer 2, issued 03-10, cancelled: product 100 qty 5 at 18 %, 80,00;
//   201 of branch 2, issued 03-15: product 100 qty 1, 10,00;
// entries (CE_MOVIM, fiscal), CFOPs 1102 and 2102:
//   9001 supplier 1 (PR, "ATACADO"), entered 03-02: product 100 qty 20 at 7 % (200,00) and
//        product 200 qty 2 at 12 % (100,00);
//   9002 supplier 2 (RJ), 2102, entered 03-20: product 200 qty 1, 50,00 + IPI 5,00 at 12 %;
//   9003 entered 04-02 and 9004 out of the book (FISCAL 'N'), both left out.

#include "framework/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::invoicing::testing {

class LivrosFixture {
public:
    static inline const QDate kInicio{2024, 3, 1};
    static inline const QDate kFim{2024, 3, 31};

    explicit LivrosFixture(db::Database &db) : db_(db)
    {
        db_.exec(QStringLiteral("INSERT INTO NF_CFOP (CFOP, DESCRICAO, TIPO) VALUES"
                                " ('5102', 'VENDA DE MERCADORIA', 'S'),"
                                " ('6102', 'VENDA DE MERCADORIA FORA DO ESTADO', 'S'),"
                                " ('1102', 'COMPRA PARA COMERCIALIZACAO', 'E'),"
                                " ('2102', 'COMPRA PARA COMERCIALIZACAO FORA DO ESTADO', 'E')"));
    }

    void tipoDataFiscal(int branch, int tipo)
    {
        db_.exec(QStringLiteral("UPDATE TDIVISAO SET TIPO_DATAFISCAL = ? WHERE COD_EMP = 1"
                                " AND COD_DIV = ?"),
                 {tipo, branch});
    }

    void nota(int branch, int lanc, int nf, int customer, const QDate &emissao, const QDate &saida,
              double vrNf, const char *flag = "I")
    {
        db_.exec(
            QStringLiteral(
                "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF,"
                " COD_CLI, CFOP, DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, NFE_STATUS, DT_CANC,"
                " USER_CANC) VALUES (1, ?, ?, ?, '1', 'NFE', ?, '5102', ?, ?, ?, ?, '0', ?, ?)"),
            {branch, lanc, nf, customer, QDateTime(emissao, QTime(9, 0)),
             saida.isValid() ? QVariant(QDateTime(saida, QTime(10, 0))) : QVariant(), vrNf,
             QString::fromLatin1(flag),
             QLatin1String(flag) == QLatin1String("C")
                 ? QVariant(QDateTime(emissao.addDays(1), QTime(0, 0)))
                 : QVariant(),
             QLatin1String(flag) == QLatin1String("C") ? QVariant(QStringLiteral("ANA"))
                                                       : QVariant()});
    }

    void item(int branch, int lanc, int item, int product, const char *cfop, const char *sitTrib,
              double qtd, double total, double aliq, double st = 0)
    {
        const bool tributa = aliq > 0 && QLatin1String(sitTrib).endsWith(QLatin1String("00"));
        const bool comSt = QLatin1String(sitTrib) == QLatin1String("010");
        const double icms = tributa || comSt ? total * aliq / 100.0 : 0.0;
        db_.exec(QStringLiteral(
                     "INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                     " CFOP_NFS, SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS, VR_ICMS_ST,"
                     " BC_ICMS_ST, TOT_AUXILIAR) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                     " 'S')"),
                 {branch, lanc, item, QString::number(product), QString::fromLatin1(cfop),
                  QString::fromLatin1(sitTrib), qtd, total, aliq,
                  tributa || comSt ? QVariant(total) : QVariant(), icms, st,
                  st > 0 ? QVariant(total * 1.3) : QVariant()});
    }

    void mesDeSaidas()
    {
        nota(1, 1, 101, 7, {2024, 3, 5}, {2024, 3, 5}, 350);
        item(1, 1, 1, 100, "5102", "000", 1, 50, 12);
        item(1, 1, 2, 100, "5102", "000", 2, 100, 18);
        item(1, 1, 3, 200, "6102", "010", 1, 190, 18, 10);
        nota(1, 2, 102, 2, {2024, 3, 31}, {2024, 4, 1}, 40);
        item(1, 2, 1, 200, "5102", "040", 4, 40, 0);
        nota(1, 3, 103, 2, {2024, 2, 28}, {2024, 3, 1}, 30);
        item(1, 3, 1, 100, "5102", "000", 2, 30, 18);
        nota(1, 4, 104, 2, {2024, 3, 10}, {2024, 3, 10}, 80, "C");
        item(1, 4, 1, 100, "5102", "000", 5, 80, 18);
        nota(2, 5, 201, 2, {2024, 3, 15}, {2024, 3, 15}, 10);
        item(2, 5, 1, 100, "5102", "000", 1, 10, 18);
    }

    void entrada(int lanc, int doc, int supplier, const char *cfop, const QDate &data,
                 const char *fiscal = "S")
    {
        db_.exec(QStringLiteral(
                     "INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, SERIE, ESPECIE,"
                     " CFOP, DT_EMISSAO, DATA, TIPO, FISCAL, FLAG) VALUES (1, ?, 1, ?, ?, '1',"
                     " 'NFE', ?, ?, ?, '1', ?, 'F')"),
                 {lanc, supplier, doc, QString::fromLatin1(cfop),
                  QDateTime(data.addDays(-1), QTime(0, 0)), QDateTime(data, QTime(8, 0)),
                  QString::fromLatin1(fiscal)});
    }

    void itemEntrada(int lanc, int item, int product, double qtd, double total, double aliq,
                     double ipi = 0)
    {
        const double icms = total * aliq / 100.0;
        db_.exec(
            QStringLiteral(
                "INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VR_TOTAL,"
                " ICMS, VLR_IPI, CST, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                " VR_LV_ISENTAS, VR_LV_OUTRAS, COD_FIL_EST_FISICO) VALUES (1, ?, ?, ?, ?, ?, ?,"
                " ?, '000', ?, ?, ?, 0, ?, 1)"),
            {lanc, item, QString::number(product), qtd, total, aliq, ipi, total + ipi, total, icms,
             ipi});
    }

    void mesDeEntradas()
    {
        db_.exec(QStringLiteral(
            "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CNPJ, UF, IE)"
            " VALUES (1, 1, 'ATACADO DO PARANA LTDA', 'ATACADO', '11222333000181', 'PR',"
            " '9012345678'), (1, 2, 'FABRICA RIO LTDA', 'FABRICA', '22333444000190', 'RJ',"
            " '77123456')"));
        entrada(1, 9001, 1, "1102", {2024, 3, 2});
        itemEntrada(1, 1, 100, 20, 200, 7);
        itemEntrada(1, 2, 200, 2, 100, 12);
        entrada(2, 9002, 2, "2102", {2024, 3, 20});
        itemEntrada(2, 1, 200, 1, 50, 12, 5);
        entrada(3, 9003, 1, "1102", {2024, 4, 2});
        itemEntrada(3, 1, 100, 7, 70, 7);
        entrada(4, 9004, 1, "1102", {2024, 3, 3}, "N");
        itemEntrada(4, 1, 100, 9, 90, 7);
    }

private:
    db::Database &db_;
};

} // namespace tarvo::invoicing::testing
