/*
 * Declares one report window that serves three dimensions. The base class holds the widgets, the
 * parameters and the last result, and each small subclass only fixes the TipoMetaVenda passed up
 * to it. Just the widgets a type needs are created, so some of the public pointers stay null for
 * the whole life of the window. The widgets are the only input: parametros() and
 * actImprimirExecute() read their current state at each call.
 */
#pragma once

// The monthly goal reports per seller and maker (":: Relatório Mensal - Vendedor X Fabricante
// ::"), class and product (commissions/metas_relatorios.h), shown in the analysis grids or
// printed in the preview.

#include "commissions/metas_relatorios.h"
#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::commissions {

class TrptrelMetaMensalDimensao : public TfrmTempRel {
    Q_OBJECT
public:
    TrptrelMetaMensalDimensao(db::Database &db, TipoMetaVenda tipo, QWidget *parent = nullptr);

    bool actImprimirExecute() override;
    RelatorioMetaMensalParams parametros() const;
    bool porMercadoria() const;
    // Refers to the window's own member, which the next successful search overwrites and which
    // dies with the window.
    const db::RowSet &resultado() const { return resultado_; }

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbDimensao = nullptr; // maker or class
    QComboBox *cbbFabricante = nullptr; // product: the products of a maker
    QLineEdit *edtCodProd = nullptr;  // product
    QLineEdit *edtDescProd = nullptr;
    // Null in a product report, as are cbbDimensao, rdbGeral and rdbMercadoria.
    QComboBox *cbbMercadoria = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QRadioButton *rdbMetaRs = nullptr;
    QRadioButton *rdbMetaQtd = nullptr;
    QRadioButton *rdbEntrega = nullptr;
    QRadioButton *rdbPedido = nullptr;
    QRadioButton *rdbGrid = nullptr;
    QRadioButton *rdbTela = nullptr;
    QLabel *lblPor = nullptr;
    QRadioButton *rdbPorVendedor = nullptr;
    QRadioButton *rdbPorDimensao = nullptr;
    QRadioButton *rdbGeral = nullptr;
    QRadioButton *rdbMercadoria = nullptr;

private:
    void monta();
    void validaProduto();
    QString nomeDimensao() const;

    // Not owned; the connection must outlive the window.
    db::Database &db_;
    TipoMetaVenda tipo_;
    db::RowSet resultado_;
};

// Gives the maker report a class of its own, which registerMetasWindows() pairs with its name.
class TrptrelMetaMensalVendFabric : public TrptrelMetaMensalDimensao {
    Q_OBJECT
public:
    explicit TrptrelMetaMensalVendFabric(db::Database &db, QWidget *parent = nullptr)
        : TrptrelMetaMensalDimensao(db, TipoMetaVenda::Fabricante, parent)
    {
    }
};

class TrptrelMetaMensalVendClasse : public TrptrelMetaMensalDimensao {
    Q_OBJECT
public:
    explicit TrptrelMetaMensalVendClasse(db::Database &db, QWidget *parent = nullptr)
        : TrptrelMetaMensalDimensao(db, TipoMetaVenda::Classe, parent)
    {
    }
};

class TrptrelMetaMensalVendProd : public TrptrelMetaMensalDimensao {
    Q_OBJECT
public:
    explicit TrptrelMetaMensalVendProd(db::Database &db, QWidget *parent = nullptr)
        : TrptrelMetaMensalDimensao(db, TipoMetaVenda::Produto, parent)
    {
    }
};

} // namespace tarvo::commissions
