#pragma once

// ":: Carregamento - Pronta Entrega ::": the van load of a branch — the search of the
// company's loads with "Novo", "Recarga" and "Cancelar", the conference of what goes on the
// vehicle by bar code (written as it is read), the effectuation on the step page and the end.
// The rules are retail/carregamento_operacoes.h's, conferencia_carregamento.h's and
// efetivacao_carregamento.h's.

#include "framework/ui/wizard.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TPaginaPassos;

class TfrmPECarregamento : public ui::Wizard {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmPECarregamento(QWidget *parent = nullptr);
    TfrmPECarregamento(db::Database &db, QWidget *parent);
    ~TfrmPECarregamento() override;

    static QString Caption(); // ":: Carregamento - Pronta Entrega ::"
    // The pre-sale batch chosen in the batch search; 0 when none. Tests replace it.
    static std::function<int(db::Database &, QWidget *)> &PesquisaLote();

    enum class Operacao { Carregamento, Recarga, Cancelamento };

    int pgPesquisa = 0, pgConferencia = 0, pgEfetivar = 0, pgFim = 0;

    QComboBox *cbxPesquisaPor = nullptr;
    QLineEdit *edtPesq = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *tblCarregamentos = nullptr;
    QComboBox *cbxFilial = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnRecarga = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLineEdit *edtCodBarras = nullptr;
    QLineEdit *edtQtd = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QTableWidget *tblProdutos = nullptr;
    QLineEdit *edtCodLote = nullptr;
    QPushButton *btnLote = nullptr;
    QPushButton *btnListagem = nullptr;
    TPaginaPassos *pagEfetivar = nullptr;
    QLabel *lblFim = nullptr;

    int carregamento() const { return carga_; }
    Operacao operacao() const { return operacao_; }
    void Pesquisar();
    void actNovoExecute();
    void actRecargaExecute();
    void actCancelarExecute();
    void actAdicionarProdExecute();
    void CarregaProdutos();
    int lote() const { return lote_; }
    void actLoteExecute();
    void actListagemExecute();

private:
    void montaPesquisa();
    void montaConferencia();
    bool pesquisaNext();
    bool liberaEstoqueNegativo(const QString &falta);
    void efetivarPage();
    int cargaSelecionada(QString *status = nullptr) const;

    db::Database &db_;
    int empresa_ = 0;
    int codUsuario_ = 0;
    QString usuario_;
    QString apelido_;
    int carga_ = 0;
    Operacao operacao_ = Operacao::Carregamento;
    QString motivo_;
    int lote_ = 0;
};

} // namespace tarvo::retail
