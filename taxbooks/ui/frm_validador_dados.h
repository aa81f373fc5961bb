#pragma once

// ":: Validador de Dados ::": a wizard over the data validator's areas (taxbooks/
// data_validator.h): each result page runs its area, filters and orders the findings, exports
// them to a spreadsheet; the customers' page also rebuilds their addresses.

#include "framework/ui/wizard.h"
#include "taxbooks/data_validator.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmValidadorDados : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmValidadorDados(QWidget *parent = nullptr);
    TfrmValidadorDados(db::Database &db, int empresa, int usuario, const QString &nomeUsuario,
                       QWidget *parent = nullptr);

    static QString Caption(); // ":: Validador de Dados ::"

    struct PaginaResultado {
        AreaValidacao area;
        int id = -1;
        QButtonGroup *ordem = nullptr;
        QPushButton *executar = nullptr;
        QPushButton *exportar = nullptr;
        TRyCheckCombo *criticas = nullptr;
        QPushButton *atualizar = nullptr;
        QTableWidget *grade = nullptr;
        QLabel *aguarde = nullptr;
        QPushButton *recriarEnderecos = nullptr; // customers only
        QList<CriticaValidacao> resultado;
        bool executado = false;
    };

    struct PaginaFiscal {
        int id = -1;
        QButtonGroup *ordem = nullptr;
        QPushButton *executar = nullptr;
        QPushButton *exportar = nullptr;
        TRyCheckCombo *criticas = nullptr;
        QPushButton *atualizar = nullptr;
        QTableWidget *grade = nullptr;
        QLabel *aguarde = nullptr;
        QList<ConsistenciaFiscal> resultado;
        QList<ConsistenciaFiscal> exibidas;
        bool executado = false;
    };

    PaginaResultado &pagina(AreaValidacao area);
    PaginaFiscal &paginaFiscal() { return fiscal_; }
    void ExecutaConsistencia();
    void AplicaFiltroFiscal();
    void ExportaFiscal();
    void ExecutaValidacao(PaginaResultado &p);
    void AplicaFiltroCriticas(PaginaResultado &p);
    void ExportaExcel(PaginaResultado &p);
    void RecriaEnderecos();
    // The catalogue of an area's checks, in a preview.
    void ImprimeValidacoes(AreaValidacao area);
    void ImprimeConsistenciaFiscal();
    void AbreAjuda();

    int inicioId() const { return inicio_; }
    int validacoesId() const { return validacoes_; }
    int fimId() const { return fim_; }
    QPushButton *voltarInicio() const { return voltarInicio_; }
    QPushButton *encerrar() const { return encerrar_; }

protected:
    // Closed by the program (its MDI area, its end): no question; the user closes it through
    // the wizard's "Fechar".
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int criaPagina(AreaValidacao area, const QString &subtitulo);
    void criaPaginaFiscal();
    void criaPaginaValidacoes();
    QWidget *criaPaginaFim();
    void mostraFiscal();
    void mostraGrade(PaginaResultado &p, const QList<CriticaValidacao> &linhas);
    void limpaPagina(PaginaResultado &p);
    bool encerra();

    db::Database &db_;
    int empresa_;
    int usuario_;
    QString nomeUsuario_;
    int inicio_ = -1;
    int validacoes_ = -1;
    int fim_ = -1;
    QPushButton *voltarInicio_ = nullptr;
    QPushButton *encerrar_ = nullptr;
    bool fechandoPeloPrograma_ = false;
    QList<PaginaResultado> paginas_;
    PaginaFiscal fiscal_;
};

} // namespace tarvo::taxbooks
