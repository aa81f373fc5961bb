#pragma once

// The goal registers of the sales menu, one family over commissions/metas_vendas.h:
// ":: Metas por Vendedor X Fabricante ::", ":: Metas por Vendedor X Classe ::",
// ":: Metas por Vendedor X Produto ::" and ":: Metas Por Vendedor ::". A goal and its movement
// types are written by the rules in one transaction; a refusal is shown afterwards, with the
// focus on its field. Maker and class goals show the free balance of their general goal.

#include "commissions/metas_vendas.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo::commissions {

class TfrmMetasComVendFamilia : public ::tarvo::ui::TfrmTempManut {
    Q_OBJECT
public:
    TfrmMetasComVendFamilia(db::Database &db, TipoMetaVenda tipo, QWidget *parent = nullptr);
    ~TfrmMetasComVendFamilia() override;

    TipoMetaVenda tipo() const { return tipo_; }
    void FormShow() override;
    void PesquisaMetas(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actCopiaExecute();
    // Leaving "Mês e Ano", "Meta R$" or "Meta Qtd": the goal type and the free balance.
    bool CalculaSaldoMeta();
    void MarcaTiposMovimentoMeta();

    QLineEdit *edtCodigo = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbDimensao = nullptr; // maker or class
    QLineEdit *edtCodProd = nullptr;  // product
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtMetaRs = nullptr;
    QLineEdit *edtMetaQtd = nullptr;
    QComboBox *cbbPeriodicidade = nullptr;
    QLineEdit *edtMesAno = nullptr;
    QLineEdit *edtDiasUteis = nullptr;
    QLineEdit *edtMetaPosit = nullptr;   // seller
    QLineEdit *edtMetaPedidos = nullptr; // seller
    QComboBox *cbbMercadoria = nullptr;
    QRadioButton *rdbGeral = nullptr;
    QRadioButton *rdbPorMercadoria = nullptr;
    QLabel *lblDisponivel = nullptr;
    QLabel *lblSaldoRs = nullptr;
    QLabel *lblSaldoQtd = nullptr;
    QListWidget *chkTiposMovimento = nullptr;
    QPushButton *btnCopia = nullptr;
    QWidget *tbsTiposMovimento = nullptr;
    db::Dataset adodtsMetas;

protected:
    void Pesquisar() override;

private:
    bool doisNiveis() const;
    void montaDetalhe();
    void montaDimensao(QWidget *pai, class QGridLayout *g, int linha);
    void montaTiposMovimento();
    void carregaListas();
    bool editando() const;
    MetaVenda metaDigitada() const;
    void preencheDoRegistro();
    void limpa();
    void focaCampo(const QString &campo);
    void mostraSaldo(bool visivel);
    void habilitaValores(bool habilita);
    void voltaLista(int codigo);
    void validaProduto();
    void pesquisaProduto();

    db::Database &db_;
    TipoMetaVenda tipo_;
    int codigo_ = 0;
    QLabel *lblAuditCad = nullptr;
    QLabel *lblAuditAlt = nullptr;
};

class TfrmMetasComVendFabric : public TfrmMetasComVendFamilia {
    Q_OBJECT
public:
    explicit TfrmMetasComVendFabric(db::Database &db, QWidget *parent = nullptr)
        : TfrmMetasComVendFamilia(db, TipoMetaVenda::Fabricante, parent)
    {
    }
};

class TfrmMetasComVendClasse : public TfrmMetasComVendFamilia {
    Q_OBJECT
public:
    explicit TfrmMetasComVendClasse(db::Database &db, QWidget *parent = nullptr)
        : TfrmMetasComVendFamilia(db, TipoMetaVenda::Classe, parent)
    {
    }
};

class TfrmMetasComVendProd : public TfrmMetasComVendFamilia {
    Q_OBJECT
public:
    explicit TfrmMetasComVendProd(db::Database &db, QWidget *parent = nullptr)
        : TfrmMetasComVendFamilia(db, TipoMetaVenda::Produto, parent)
    {
    }
};

class TfrmMetasComVend : public TfrmMetasComVendFamilia {
    Q_OBJECT
public:
    explicit TfrmMetasComVend(db::Database &db, QWidget *parent = nullptr)
        : TfrmMetasComVendFamilia(db, TipoMetaVenda::Vendedor, parent)
    {
    }
};

} // namespace tarvo::commissions
