#pragma once

// Block C's point-of-sale and utility families of the SPED Fiscal (EFD ICMS/IPI), layouts 13
// to 18: the fiscal printers' daily reductions Z (C400, C405, C420, C490) from NF_TOTECF, their
// coupons' items (C425) or coupons (C460, C470) from their routines, the registers of PV_CAIXAS,
// the energy and utility bills of the work table NF_C500 (C500 with its C590), and the CF-e SAT
// coupons of the point-of-sale orders (PV_PEDIDO_AUX_CUPOM), one by one (C800 with C850) or per
// equipment and day (C860 with C890). Each family reads its whole period in one or two
// statements, never once per register, day or coupon.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <set>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

struct TParamGeracao;

// The SAT equipment's serial number inside a CF-e key (its positions 23 to 31); empty for a
// key that is not 44 digits long.
QString serieSatDaChave(const QString &chave);

// One partial total of a reduction Z as C420 and C490 write it.
struct TotalizadorReducaoZ {
    QString codigo; // "01T1800", "F1", "I1", "N1", "Can-T", "DT"
    int numero = 0; // the rate totaliser's number, 0 for the others
    double valor = 0;
    bool analitico = false; // a sale total, which C490 breaks down by tax situation
    QString cst;
    double aliquota = 0;
    double imposto = 0;
};
// The positive totals of row `linha` of a NF_TOTECF read, in C420's order.
QList<TotalizadorReducaoZ> totalizadoresReducaoZ(const db::RowSet &reducoes, qsizetype linha);

class BlocoCConsumidorSped {
public:
    struct Contexto {
        db::Database &db;
        const TParamGeracao &param;
        int versao;
    };
    using Escreve = std::function<void(const QString &, const QVariantList &)>;

    explicit BlocoCConsumidorSped(Contexto ctx) : ctx_(ctx) {}

    // Each throws the database's failure for the caller to report.
    void carregaReducoesZ();
    // The fiscal printers' coupons of the period: for profile "B" their items per rated total
    // (C425), for the others each coupon with its items (C460, C470).
    void carregaCuponsEcf(bool perfilB);
    // `porCupom`: C800 and C850 (profile "A"); otherwise C860 and C890.
    void carregaCuponsSat(bool porCupom);
    // The items and units the printers' records name, for block 0.
    std::set<QString> itens() const;
    std::set<QString> unidades() const;
    // The period's bills as SP_ERP_CONS_EFD_REGC500 read them.
    void defineContas(const db::RowSet &contas) { contas_ = contas; }

    bool temRegistros() const;
    void escreve(const Escreve &registro) const;

private:
    void escreveReducoesZ(const Escreve &registro) const;
    void escreveItensEcf(const Escreve &registro, const QString &caixa, const QDate &dia,
                         double aliquota) const;
    void escreveCuponsEcf(const Escreve &registro, const QString &caixa, const QDate &dia) const;
    void escreveContas(const Escreve &registro) const;
    void escreveCupons(const Escreve &registro) const;
    void escreveEquipamentos(const Escreve &registro) const;

    Contexto ctx_;
    db::RowSet reducoes_;
    db::RowSet itensEcf_;       // C425
    db::RowSet cuponsEcf_;      // C460
    db::RowSet itensCuponsEcf_; // C470
    bool perfilB_ = false;
    db::RowSet contas_;
    db::RowSet cupons_;
    db::RowSet itensCupons_;
    bool porCupom_ = true;
};

} // namespace tarvo::taxbooks::efd
