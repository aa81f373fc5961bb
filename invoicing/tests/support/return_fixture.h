#pragma once

// A small distributor for the return wizard's rules: company 1 with branch 1 in the normal
// regime (CRT 3) and branch 2 in the simplified one (CRT 1), company 2 with a customer of its
// own; customers 10 and 11, the consumer 999999, supplier 30; products 100 (weights 1.5/1.25)
// and 200 (no weight); CFOP links 5102 → 1202, 5405 → 1411, 1102 → 5202 (5949 has none).
// Documents are written by the helpers below.

#include "framework/testing/test_database.h"

#include <QDate>

namespace tarvo::invoicing::testing {

struct ItemTeste {
    int produto = 100;
    double qtd = 10;
    double vrTotal = 100;
    const char *sitTrib = "000";
    const char *cfop = "5102";
};

class ReturnDatabase {
public:
    static constexpr int kEmpresa = 1;
    static const QDate kDia;

    ReturnDatabase();
    db::Database &db() { return t_.db(); }
    tarvo::testing::TestDatabase &test() { return t_; }
    void exec(const QString &sql, const QVariantList &params = {});

    // An issued invoice (FLAG 'I') with CFOP 5102 and its items.
    void notaEmitida(int codLanc, int nf, const QString &serie, int cliente,
                     const QList<ItemTeste> &itens, int filial = 1, const QDate &dia = kDia);
    // A return invoice of `qtd` units of product 100 referring to the issued invoice.
    void devolucaoDe(int codLanc, int nfOrigem, int codLancOrigem, double qtd,
                     bool cancelada = false, int produto = 100);
    // A supplier's entry (CFOP 1102) and its items.
    void notaEntrada(int lanc, int doc, int fornecedor, const QList<ItemTeste> &itens,
                     int filial = 1);
    // A coupon order of the register (1 ECF, 2 SAT, 3 NFC-e) and its items.
    void cupom(int pedido, int caixa, const QString &numero, int cliente,
               const QList<ItemTeste> &itens, double leiTransp = 0, int filial = 1);

private:
    tarvo::testing::TestDatabase t_;
};

} // namespace tarvo::invoicing::testing
