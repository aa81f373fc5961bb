#pragma once

// TfrmGridAnalisesVendas, ":: Central de Vendas ::": the order items of a period in the pivot
// grid over PRC_ERP_ANALISE_VENDAS, the saved analyses granted to the user (their layout and
// filters), and for a user with the management right adding, updating and inactivating them
// (reports/analises_vendas.h). The grid keeps its own copy of the rows read.
// TfrmAdicionarAnaliseVendas asks the new analysis's description and users.

#include "framework/ui/frm_temp_new_form.h"
#include "reports/analise_vendas_dados.h"
#include "reports/analises_vendas.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo::db {
class Database;
}
namespace tarvo::report {
class PivotFieldChooser;
class PivotGrid;
} // namespace tarvo::report

namespace tarvo::reports {

class TfrmEnvGridVendasEmail;
class TfrmDetalhesAnalisesVendas;

// A list of users an analysis is granted to: each row keeps the user's code, sorted by name.
void PreencheListaUsuarios(QListWidget *lista, QList<UsuarioAnaliseVendas> usuarios);
QList<UsuarioAnaliseVendas> UsuariosDaLista(const QListWidget *lista);

class TfrmAdicionarAnaliseVendas : public QDialog {
    Q_OBJECT
public:
    TfrmAdicionarAnaliseVendas(db::Database &db, int empresa, int usuario, const QString &nome,
                               QWidget *parent = nullptr);
    void FormShow();
    void actAdicionarExecute();
    QString Descricao() const;
    QList<int> Usuarios() const;
    // Moves the current (or every) user from one list to the other.
    static void Move(QListWidget *de, QListWidget *para, bool todos);
    bool Confirmado = false;

    QLineEdit *edtDescricao = nullptr;
    QListWidget *dbGridMainSup = nullptr; // "Usuários disponíveis"
    QListWidget *dbGridMainInf = nullptr; // "Usuários selecionados"
    QAction *actAdicionar = nullptr;
    QAction *actCancelar = nullptr;

private:
    db::Database &db_;
    int empresa_, usuario_;
    QString nome_;
};

class TfrmGridAnalisesVendas : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmGridAnalisesVendas(QWidget *parent = nullptr);
    TfrmGridAnalisesVendas(db::Database &db, QWidget *parent);
    ~TfrmGridAnalisesVendas() override;

    void FormShow();
    void dxdbtreevwAnalisesSalvasClick();
    void cxbtnExecutarAnaliseClick();
    void cxbtnMostrarCamposClick();
    void cxbtnNovaAnaliseClick();
    void cxbtnAdicionarAnaliseClick();
    void cxbtnAtualizarAnaliseClick();
    void cxbtnInativarAnaliseClick();
    void cxbtnExportarClick();
    void cxbtnEnviarEmailClick();
    void cxbtnDetalhesAnalisesClick();
    void FieldPosChanged(const QString &id);
    void OrdenarResultados();

    FiltrosAnaliseVendas Filtros() const;
    PRC_ERP_ANALISE_VENDAS_Args Parametros() const;
    report::PivotGrid *grid() const { return cxdbpvgrdAnalise; }
    bool gerencia() const { return gerencia_; }
    bool AnaliseNova = true;
    // Test seams: the add dialog runs modally and the file dialog asks, by default.
    std::function<bool(TfrmAdicionarAnaliseVendas &)> executaAdicionar;
    std::function<QString()> escolheArquivoExportacao;
    std::function<void(TfrmEnvGridVendasEmail &)> executaEmail;
    std::function<void(TfrmDetalhesAnalisesVendas &)> executaDetalhes;

    QListWidget *dxdbtreevwAnalisesSalvas = nullptr;
    QPushButton *cxbtnNovaAnalise = nullptr;
    QPushButton *cxbtnAdicionarAnalise = nullptr;
    QPushButton *cxbtnInativarAnalise = nullptr;
    QPushButton *cxbtnAtualizarAnalise = nullptr;
    QPushButton *cxbtnDetalhesAnalises = nullptr;
    QComboBox *cxcbbFilial = nullptr;
    QButtonGroup *cxrdgItensCancelados = nullptr; // "Não", "Sim", "Ambos"
    QButtonGroup *cxrdgTipoData = nullptr;        // "Pedido", "Entrega"
    QDateEdit *cxdtedtDataInicial = nullptr;
    QDateEdit *cxdtedtDataFinal = nullptr;
    QListWidget *cxchklstSituacao = nullptr;
    QPushButton *cxbtnExecutarAnalise = nullptr;
    QPushButton *cxbtnMostrarCampos = nullptr;
    QComboBox *cxcbbOrdenarCampo = nullptr;
    QComboBox *cxcbbPor = nullptr;
    report::PivotGrid *cxdbpvgrdAnalise = nullptr;
    QPushButton *cxbtnExportar = nullptr;
    QPushButton *cxbtnEnviarEmail = nullptr;
    QPointer<report::PivotFieldChooser> chooser;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carregaAnalises();
    const AnaliseVendas *atual() const;
    void mostraCampos(bool mostra);
    void filtrosIniciais();
    void aplicaFiltros(const FiltrosAnaliseVendas &f);
    void posiciona(int codigo);
    QString statusPadrao() const;

    db::Database &db_;
    int empresa_ = 0, usuario_ = 0;
    QString usuarioNome_, empresaNome_;
    bool gerencia_ = false;
    bool shown_ = false;
    QList<AnaliseVendas> analises_;
};

} // namespace tarvo::reports
